// The app in a real window (under Xvfb): frames are drawn and a screenshot
// shows the clear colour of the empty scene.
#include "app/App.h"

#include "engine/core/Engine.h"

#include <gtest/gtest.h>

#include <unistd.h>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

#include <filesystem>

namespace app {
namespace {

namespace fs = std::filesystem;

TEST(AppWindow, ScreenshotsOfTheRequestedFramesAreWritten) {
  fs::path root = fs::temp_directory_path() / ("mr-app-window-" + std::to_string(getpid()));
  fs::remove_all(root);
  engine::Engine::Instance().Reset();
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
    // The shell's clear colour, nothing drawn over it.
    EXPECT_NEAR(centre[0], 26, 2) << name;
    EXPECT_NEAR(centre[1], 28, 2) << name;
    EXPECT_NEAR(centre[2], 36, 2) << name;
    stbi_image_free(pixels);
  }
  engine::Engine::Instance().Reset();
  fs::remove_all(root);
}

}  // namespace
}  // namespace app
