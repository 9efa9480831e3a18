// The mixer on the null device: the pool of voices, groups and their
// volumes and switches, loops that wait, panning, and what the application's
// state holds back.
#include "engine/audio/Audio.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

AudioClip Clip(const std::string& name, float seconds) {
  AudioClip c;
  c.name = name;
  c.sampleRate = 1000;
  c.samples.assign(static_cast<size_t>(seconds * 1000.0f), 1000);
  return c;
}

class MixerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Instance().Reset();
    Time::timeScale = 1.0f;
    auto device = std::make_unique<NullAudioDevice>(4);
    null = device.get();
    Audio::Install(std::move(device));
    for (const char* name : {"a", "b", "c", "d", "e"}) Audio::AddClip(Clip(name, 1.0f));
    Audio::AddClip(Clip("loop", 0.5f));
  }
  void TearDown() override {
    Engine& e = Engine::Instance();
    e.SetSuspended(false);
    e.SetApplicationPaused(false);
    Time::timeScale = 1.0f;
    Audio::Uninstall();
    e.Reset();
  }
  // The voice a sound is on, or -1.
  int VoiceOf(const std::string& clip) const {
    for (int v = 0; v < null->voiceCount(); ++v) {
      if (null->clipOn(v) == clip) return v;
    }
    return -1;
  }

  NullAudioDevice* null = nullptr;
};

}  // namespace

TEST_F(MixerTest, AFullPoolGivesTheOldestOneShotToANewSoundButNeverALoop) {
  SoundOptions loop;
  loop.loop = true;
  const int music = Audio::Play("loop", AudioGroup::Music, loop);
  for (const char* name : {"a", "b", "c"}) Audio::Play(name, AudioGroup::Effects);
  ASSERT_EQ(VoiceOf("d"), -1);
  Audio::Play("d", AudioGroup::Effects);
  EXPECT_EQ(VoiceOf("a"), -1) << "the oldest one-shot gave its voice";
  EXPECT_NE(VoiceOf("d"), -1);
  EXPECT_TRUE(Audio::IsSounding(music));
  // A one-shot of higher priority takes a voice too; the loop keeps its own.
  SoundOptions urgent;
  urgent.priority = 5;
  Audio::Play("e", AudioGroup::Effects, urgent);
  EXPECT_EQ(VoiceOf("b"), -1);
  EXPECT_TRUE(Audio::IsSounding(music));
  // Nothing of lower priority may push out what is there now.
  SoundOptions low;
  low.priority = -1;
  EXPECT_EQ(Audio::Play("a", AudioGroup::Effects, low), 0);
}

TEST_F(MixerTest, OneShotsGiveTheirVoiceBackWhenTheyRunOut) {
  const int a = Audio::Play("a", AudioGroup::Effects);
  SoundOptions faster;
  faster.pitch = 2.0f;
  const int b = Audio::Play("b", AudioGroup::Effects, faster);
  Audio::Update(0.6f);
  EXPECT_TRUE(Audio::IsPlaying(a));
  EXPECT_FALSE(Audio::IsPlaying(b)) << "a second's clip at double speed is over after half a second";
  Audio::Update(0.6f);
  EXPECT_FALSE(Audio::IsPlaying(a));
  for (int v = 0; v < null->voiceCount(); ++v) EXPECT_EQ(null->clipOn(v), "");
}

TEST_F(MixerTest, GroupVolumesAndSwitchesReachTheVoice) {
  Audio::SetVolume(AudioGroup::Effects, 0.5f);
  SoundOptions o;
  o.gain = 0.8f;
  Audio::Play("a", AudioGroup::Effects, o);
  EXPECT_FLOAT_EQ(null->paramsOf(VoiceOf("a")).gain, 0.4f);
  Audio::SetVolume(AudioGroup::Effects, 1.0f);
  Audio::Update(0.01f);
  EXPECT_FLOAT_EQ(null->paramsOf(VoiceOf("a")).gain, 0.8f);

  // A switched-off group plays no one-shot, but the request is counted.
  Audio::SetMuted(AudioGroup::UI, true);
  EXPECT_EQ(Audio::Play("b", AudioGroup::UI), 0);
  EXPECT_EQ(null->starts("b"), 0);
  EXPECT_EQ(Audio::playCount("b"), 1);
  // Other groups are not touched by it.
  EXPECT_NE(Audio::Play("c", AudioGroup::Effects), 0);
}

TEST_F(MixerTest, ALoopWaitsWhileItsGroupIsOffAndStartsWhenItComesOn) {
  Audio::SetMuted(AudioGroup::Music, true);
  SoundOptions loop;
  loop.loop = true;
  const int music = Audio::Play("loop", AudioGroup::Music, loop);
  ASSERT_NE(music, 0);
  Audio::Update(1.0f);
  EXPECT_FALSE(Audio::IsSounding(music));
  Audio::SetMuted(AudioGroup::Music, false);
  Audio::Update(0.01f);
  EXPECT_TRUE(Audio::IsSounding(music));
  Audio::Update(2.0f);
  EXPECT_TRUE(Audio::IsSounding(music)) << "a loop does not run out";
  Audio::SetMuted(AudioGroup::Music, true);
  Audio::Update(0.01f);
  EXPECT_FALSE(Audio::IsSounding(music)) << "switched off, it gives its voice back";
  EXPECT_TRUE(Audio::IsPlaying(music));
  Audio::Stop(music);
  EXPECT_FALSE(Audio::IsPlaying(music));
}

// What the application's state holds back, group by group.
TEST_F(MixerTest, TheAppsStateHoldsGroupsBack) {
  struct Case {
    const char* state;
    bool appPaused, adUp, gamePaused;
    bool effectsHeld, musicHeld, uiHeld, ducked;
  };
  const Case cases[] = {
      {"playing", false, false, false, false, false, false, false},
      {"background (focus lost, page hidden)", true, false, false, true, true, true, false},
      {"full-screen ad", true, true, false, true, false, false, true},
      {"game paused", false, false, true, true, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    SoundOptions loop;
    loop.loop = true;
    const int fx = Audio::Play("a", AudioGroup::Effects, loop);
    const int music = Audio::Play("loop", AudioGroup::Music, loop);
    const int ui = Audio::Play("b", AudioGroup::UI, loop);
    Audio::Update(0.01f);
    Engine& e = Engine::Instance();
    e.SetApplicationPaused(c.appPaused);
    e.SetSuspended(c.adUp);
    Time::timeScale = c.gamePaused ? 0.0f : 1.0f;
    Audio::Update(1.0f);  // long enough for the music to duck all the way
    EXPECT_EQ(null->pausedOn(VoiceOf("a")), c.effectsHeld);
    EXPECT_EQ(null->pausedOn(VoiceOf("loop")), c.musicHeld);
    EXPECT_EQ(null->pausedOn(VoiceOf("b")), c.uiHeld);
    const float musicGain = null->paramsOf(VoiceOf("loop")).gain;
    EXPECT_FLOAT_EQ(musicGain, c.ducked ? Audio::kDuckedGain : 1.0f);
    // A one-shot asked for in a held group is dropped, not saved for later.
    const int late = Audio::Play("c", AudioGroup::Effects);
    EXPECT_EQ(late != 0, !c.effectsHeld);

    // Back to play: everything goes on, the music comes back up.
    e.SetSuspended(false);
    e.SetApplicationPaused(false);
    Time::timeScale = 1.0f;
    Audio::Update(1.0f);
    EXPECT_FALSE(null->pausedOn(VoiceOf("a")));
    EXPECT_FALSE(null->pausedOn(VoiceOf("loop")));
    EXPECT_FLOAT_EQ(null->paramsOf(VoiceOf("loop")).gain, 1.0f);
    for (int id : {fx, music, ui, late}) Audio::Stop(id);
  }
}

TEST_F(MixerTest, PositionalSoundsArePannedByWhereTheyAreFromTheListener) {
  SceneManager::CreateScene("mixer");
  GameObject* ear = GameObject::Create("Listener");
  // Turned to look along +x: its right is -z.
  ear->transform()->SetPosition({10, 0, 0});
  ear->transform()->SetEulerAngles({0, 90, 0});
  Audio::SetListener(ear->transform());

  const Vector3 ahead{20, 0, 0}, right{10, 0, -5}, left{10, 0, 5}, aheadRight{15, 0, -2};
  EXPECT_NEAR(Audio::PanOf(ahead), 0.0f, 1e-5f);
  EXPECT_GT(Audio::PanOf(right), 0.8f);
  EXPECT_LT(Audio::PanOf(left), -0.8f);
  EXPECT_GT(Audio::PanOf(aheadRight), 0.0f);
  EXPECT_LT(Audio::PanOf(aheadRight), Audio::PanOf(right));
  EXPECT_FLOAT_EQ(Audio::DistanceGainOf(ahead), 1.0f);
  EXPECT_LT(Audio::DistanceGainOf({60, 0, 0}), 0.5f) << "far away is softer";

  SoundOptions o;
  o.positional = true;
  o.position = left;
  Audio::Play("a", AudioGroup::Effects, o);
  EXPECT_LT(null->paramsOf(VoiceOf("a")).pan, -0.8f);
  // With no listener nothing is panned.
  Audio::SetListener(nullptr);
  EXPECT_EQ(Audio::PanOf(right), 0.0f);
}

TEST_F(MixerTest, AnUnknownClipIsCountedAndPlaysNothing) {
  EXPECT_EQ(Audio::Play("nothing", AudioGroup::Effects), 0);
  EXPECT_EQ(Audio::playCount("nothing"), 1);
  for (int v = 0; v < null->voiceCount(); ++v) EXPECT_EQ(null->clipOn(v), "");
}
