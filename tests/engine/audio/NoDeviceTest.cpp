// A machine with no sound output (this binary runs with an OpenAL driver
// list that names none that exists): one clear log line, then the game's
// sounds go on being asked for and counted, in silence.
#include "engine/audio/Audio.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace engine;

TEST(NoSoundDevice, LogsOnceAndPlaysOnInSilence) {
  Engine::Instance().Reset();
  Log::StartCapture();
  Audio::InstallDefault(/*headless=*/false);
  ASSERT_TRUE(Audio::installed());
  auto* null = dynamic_cast<NullAudioDevice*>(Audio::device());
  ASSERT_NE(null, nullptr) << "the game fell back to the silent device";

  AudioClip clip;
  clip.name = "tap";
  clip.samples.assign(2205, 100);
  EXPECT_TRUE(Audio::AddClip(clip));
  for (int frame = 0; frame < 30; ++frame) {
    Audio::Play("tap", AudioGroup::UI);
    Engine::Instance().RunFrame(1.0f / 60.0f);
  }
  EXPECT_EQ(Audio::playCount("tap"), 30);
  EXPECT_EQ(null->starts("tap"), 30);

  const auto lines = Log::Captured();
  Log::StopCapture();
  const auto about = std::count_if(lines.begin(), lines.end(),
                                   [](const std::string& l) { return l.find("audio") != std::string::npos; });
  EXPECT_EQ(about, 1) << "one line says there is no sound";
  const auto warned = std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
    return l.rfind("warn", 0) == 0 && l.find("without sound") != std::string::npos;
  });
  EXPECT_EQ(warned, 1);
  Audio::Uninstall();
  Engine::Instance().Reset();
}
