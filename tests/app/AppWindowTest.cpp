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

}  // namespace
}  // namespace app
