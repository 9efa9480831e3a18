// The app in a real window (under Xvfb): frames are drawn and a screenshot
// of them is written; the game's first scene covers the shell's clear colour.
#include "app/App.h"
#include "tests/support/EngineTest.h"

#include "engine/core/Engine.h"

#include <gtest/gtest.h>

#include <unistd.h>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace app {
namespace {

namespace fs = std::filesystem;

class AppWindow : public EngineTest {};

TEST_F(AppWindow, ScreenshotsOfTheRequestedFramesAreWritten) {
  fs::path root = fs::temp_directory_path() / ("mr-app-window-" + std::to_string(getpid()));
  fs::remove_all(root);
  Options options;
  options.frames = 4;
  options.dataDir = (root / "data").string();
  options.screenshots = {{2, (root / "shots" / "two.png").string()},
                         {4, (root / "four.png").string()}};
  ASSERT_EQ(App::Run(options), 0);

  for (const char* name : {"shots/two.png", "four.png"}) {
    int w = 0, h = 0, channels = 0;
    stbi_uc* pixels = stbi_load((root / name).c_str(), &w, &h, &channels, 4);
    ASSERT_NE(pixels, nullptr) << name << ": " << stbi_failure_reason();
    EXPECT_EQ(w, 540) << name;
    EXPECT_EQ(h, 960) << name;
    const stbi_uc* centre = pixels + (static_cast<size_t>(h / 2) * w + w / 2) * 4;
    // The splash is drawn over the shell's clear colour (26, 28, 36).
    int diff = std::abs(centre[0] - 26) + std::abs(centre[1] - 28) + std::abs(centre[2] - 36);
    EXPECT_GT(diff, 30) << name;
    stbi_image_free(pixels);
  }
  fs::remove_all(root);
}

// The start screen's switches, drawn: vibration, sound and music stacked down
// the top-left corner, white discs; a switch saved as off is struck through
// in red, one saved as on is not.
TEST_F(AppWindow, TheStartScreenShowsTheSoundAndMusicSwitches) {
  fs::path root = fs::temp_directory_path() / ("mr-app-switches-" + std::to_string(getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "data");
  {
    std::ofstream prefs(root / "data" / "prefs.json");
    prefs << R"({"PLAYER_CURLEVEL": 2, "SOUND_ON": 0})";
  }
  Options options;
  // No splash ad: the splash gives way to the game at once.
  options.frames = 120;
  options.adFill = 0.0f;
  options.adLatency = 0.0f;
  options.dataDir = (root / "data").string();
  const fs::path shot = root / "start.png";
  options.screenshots = {{118, shot.string()}};
  ASSERT_EQ(App::Run(options), 0);

  int w = 0, h = 0, channels = 0;
  stbi_uc* pixels = stbi_load(shot.c_str(), &w, &h, &channels, 4);
  ASSERT_NE(pixels, nullptr) << stbi_failure_reason();
  ASSERT_EQ(w, 540);
  // Reference pixels (1080 x 1920) are halved in the 540 x 960 window.
  auto at = [&](float x, float y) { return pixels + (static_cast<size_t>(y * 0.5f) * w + static_cast<size_t>(x * 0.5f)) * 4; };
  auto reddish = [](const stbi_uc* p) { return p[0] > 180 && p[1] < 140 && p[2] < 140; };
  const float left = 36.0f, size = 130.0f, step = 150.0f;
  for (int slot = 0; slot < 3; ++slot) {
    SCOPED_TRACE(slot);
    const float top = 50.0f + step * static_cast<float>(slot);
    // Just inside the disc's left edge: white.
    const stbi_uc* rim = at(left + 10.0f, top + size / 2.0f);
    EXPECT_GT(rim[0] + rim[1] + rim[2], 3 * 215);
    int red = 0;
    for (float y = top + 15.0f; y < top + size - 15.0f; y += 2.0f) {
      for (float x = left + 15.0f; x < left + size - 15.0f; x += 2.0f) red += reddish(at(x, y));
    }
    if (slot == 1) EXPECT_GT(red, 20) << "sound is off: struck through";
    else EXPECT_EQ(red, 0) << "vibration and music are on";
  }
  stbi_image_free(pixels);
  fs::remove_all(root);
}

}  // namespace
}  // namespace app
