// The OpenAL device on OpenAL Soft's loopback device, which mixes into memory
// when asked: what the mixer plays comes out, panned and paused as told. No
// sound card is needed.
#include "engine/audio/Audio.h"
#include "engine/audio/OpenALDevice.h"
#include "engine/core/Engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace engine;

namespace {

// Sets both the tone's sample rate and the rate asked of the loopback device, so at this rate 512
// frames last about 23 ms.
constexpr int kRate = 22050;

// Makes a mono 16-bit tone peaking at 12000, well inside the int16 range. Two seconds give 44100
// samples.
AudioClip Sine(const std::string& name, float hz, float seconds) {
  AudioClip c;
  c.name = name;
  c.sampleRate = kRate;
  const int n = static_cast<int>(seconds * kRate);
  for (int i = 0; i < n; ++i)
    c.samples.push_back(static_cast<int16_t>(12000.0f * std::sin(6.2831853f * hz * i / kRate)));
  return c;
}

struct Levels {
  double left = 0.0, right = 0.0;
};

class LoopbackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Instance().Reset();
    std::string why;
    auto device = OpenALDevice::OpenLoopback(8, kRate, why);
    ASSERT_NE(device, nullptr) << why;
    // Taken before the move below, which empties `device`. Audio owns the object from then on, so
    // this pointer is good only until TearDown uninstalls it.
    al = device.get();
    Audio::Install(std::move(device));
    ASSERT_TRUE(Audio::AddClip(Sine("tone", 440.0f, 2.0f)));
  }
  void TearDown() override {
    Audio::Uninstall();
    Engine::Instance().Reset();
  }
  // Root mean square of each channel over the next `frames`.
  Levels Render(int frames) {
    // Two samples per frame, interleaved left then right.
    std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
    EXPECT_TRUE(al->Render(out.data(), frames));
    Levels l;
    for (int i = 0; i < frames; ++i) {
      // Summed as double: 4096 squares near 12000 * 12000 come to about 6e11, far past a 32-bit
      // int.
      l.left += double(out[2 * i]) * out[2 * i];
      l.right += double(out[2 * i + 1]) * out[2 * i + 1];
    }
    l.left = std::sqrt(l.left / frames);
    l.right = std::sqrt(l.right / frames);
    return l;
  }

  OpenALDevice* al = nullptr;
};

}  // namespace

TEST_F(LoopbackTest, PanRunsFromTheLeftEarToTheRight) {
  struct Case {
    float pan;
    const char* louder;  // "left", "right" or "even"
  };
  for (const Case& c : {Case{-0.85f, "left"}, Case{0.0f, "even"}, Case{0.85f, "right"}}) {
    SCOPED_TRACE(c.pan);
    VoiceParams p;
    p.pan = c.pan;
    p.loop = true;
    al->Start(0, 1, p);
    Render(512);  // past the first ramp
    const Levels l = Render(4096);
    // Checked first because silence would pass for "even": 0 is not more than 1.5 times 0.
    ASSERT_GT(l.left + l.right, 1000.0) << "the tone is heard";
    const std::string louder = l.right > 1.5 * l.left ? "right" : (l.left > 1.5 * l.right ? "left" : "even");
    EXPECT_EQ(louder, c.louder) << "left " << l.left << ", right " << l.right;
    al->Stop(0);
  }
}

TEST_F(LoopbackTest, TheMixersPlayPauseAndStopAreHeard) {
  SoundOptions o;
  o.loop = true;
  const int id = Audio::Play("tone", AudioGroup::Music, o);
  ASSERT_TRUE(Audio::IsSounding(id));
  Render(512);
  const Levels playing = Render(2048);
  EXPECT_GT(playing.left, 1000.0);

  Engine::Instance().SetApplicationPaused(true);
  // The new state is followed by an Update before rendering, and the frames just after it are
  // thrown away so only the settled level is measured.
  Audio::Update(0.016f);
  Render(512);
  const Levels paused = Render(2048);
  EXPECT_LT(paused.left, 1.0) << "nothing is heard in the background";

  Engine::Instance().SetApplicationPaused(false);
  Audio::SetVolume(AudioGroup::Music, 0.25f);
  Audio::Update(0.016f);
  Render(1024);
  const Levels quieter = Render(2048);
  // A ratio, so the tone's absolute level does not matter: 6000 before allows about 1200 to 1800
  // now.
  EXPECT_NEAR(quieter.left / playing.left, 0.25, 0.05);

  Audio::Stop(id);
  // No Update comes between, so Stop alone must silence the voice.
  Render(512);
  EXPECT_LT(Render(2048).left, 1.0);
}
