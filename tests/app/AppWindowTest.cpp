// The app in a real window (under Xvfb): frames are drawn and a screenshot
// of them is written; the game's first scene covers the shell's clear colour.
#include "app/App.h"
#include "scenes/kit/UiKit.h"
#include "tests/support/EngineTest.h"

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_syswm.h>

#include <unistd.h>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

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
  // A folder that is not there is not made: that shot is skipped with a line.
  fs::create_directories(root / "shots");
  options.screenshots = {{2, (root / "shots" / "two.png").string()},
                         {3, (root / "missing" / "three.png").string()},
                         {4, (root / "four.png").string()}};
  ASSERT_EQ(App::Run(options), 0);
  EXPECT_FALSE(fs::exists(root / "missing"));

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

// The game's window as the X server sees it.
struct XWindow {
  Display* display = nullptr;
  Window window = 0;
};

XWindow GameWindow() {
  XWindow out;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  SDL_Window* w = SDL_GL_GetCurrentWindow();
  if (w != nullptr && SDL_GetWindowWMInfo(w, &info) && info.subsystem == SDL_SYSWM_X11) {
    out.display = info.info.x11.display;
    out.window = info.info.x11.window;
  }
  return out;
}

void RealSize(const XWindow& x, unsigned& w, unsigned& h) {
  Window root = 0;
  int px = 0, py = 0;
  unsigned border = 0, depth = 0;
  w = h = 0;
  if (x.display != nullptr) XGetGeometry(x.display, x.window, &root, &px, &py, &w, &h, &border, &depth);
}

void PressKey(SDL_Keycode key) {
  for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    SDL_PushEvent(&e);
  }
}

class AppWindowRun : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("mr-app-window-run-" + std::to_string(getpid()));
    fs::remove_all(root_);
    engine::Engine::Instance().Reset();
    options_.dataDir = (root_ / "data").string();
  }
  void TearDown() override {
    if (hook_ != 0) engine::Engine::Instance().RemoveHook(hook_);
    engine::Engine::Instance().Reset();
    fs::remove_all(root_);
  }
  // Runs `step` at the end of every frame, with the frame's number.
  void EachFrame(std::function<void(long)> step) {
    hook_ =
        engine::Engine::Instance().AddHook(engine::FramePhase::FrameEnd, [step] { step(engine::Time::frameCount); });
  }
  fs::path root_;
  Options options_;
  int hook_ = 0;
};

// In a landscape window the game keeps its portrait shape, centred between
// two bars of the shell's clear colour; the screenshot is of the whole window.
TEST_F(AppWindowRun, AWideWindowShowsThePortraitGameBetweenBars) {
  options_.windowWidth = 960;
  options_.windowHeight = 540;
  options_.frames = 30;
  const std::string shot = (root_ / "wide.png").string();
  options_.screenshots = {{30, shot}};
  int width = 0, height = 0, left = 0;
  EachFrame([&](long) {
    width = engine::Screen::width;
    height = engine::Screen::height;
    left = engine::Screen::left;
  });
  ASSERT_EQ(App::Run(options_), 0);
  EXPECT_EQ(width, 304);
  EXPECT_EQ(height, 540);
  EXPECT_EQ(left, 328);
  int w = 0, h = 0, channels = 0;
  stbi_uc* pixels = stbi_load(shot.c_str(), &w, &h, &channels, 4);
  ASSERT_NE(pixels, nullptr) << stbi_failure_reason();
  EXPECT_EQ(w, 960);
  EXPECT_EQ(h, 540);
  auto clear = [&](int x, int y) {
    const stbi_uc* p = pixels + (static_cast<size_t>(y) * w + x) * 4;
    return std::abs(p[0] - 26) + std::abs(p[1] - 28) + std::abs(p[2] - 36) < 6;
  };
  for (int y : {10, 270, 530}) {
    EXPECT_TRUE(clear(20, y)) << y;
    EXPECT_TRUE(clear(940, y)) << y;
  }
  EXPECT_FALSE(clear(480, 270));
  stbi_image_free(pixels);
}

// With no window manager (as under Xvfb) nobody carries out a fullscreen
// request: F11 must still give a window that covers the screen, and the game
// draws for the window's real size, then back again on a second F11.
TEST_F(AppWindowRun, F11WithoutAWindowManagerCoversTheScreenAndComesBack) {
  options_.frames = 40;
  unsigned fullW = 0, fullH = 0, backW = 0, backH = 0;
  int drawnFullW = 0, drawnFullH = 0, drawnBackW = 0, drawnBackH = 0;
  EachFrame([&](long frame) {
    if (frame == 5 || frame == 22) PressKey(SDLK_F11);
    if (frame == 20) {
      RealSize(GameWindow(), fullW, fullH);
      drawnFullW = engine::Screen::windowWidth;
      drawnFullH = engine::Screen::windowHeight;
    }
    if (frame == 35) {
      RealSize(GameWindow(), backW, backH);
      drawnBackW = engine::Screen::windowWidth;
      drawnBackH = engine::Screen::windowHeight;
    }
  });
  ASSERT_EQ(App::Run(options_), 0);
  EXPECT_EQ(fullW, 1280u);
  EXPECT_EQ(fullH, 1024u);
  EXPECT_EQ(drawnFullW, static_cast<int>(fullW));
  EXPECT_EQ(drawnFullH, static_cast<int>(fullH));
  EXPECT_EQ(backW, 540u);
  EXPECT_EQ(backH, 960u);
  EXPECT_EQ(drawnBackW, 540);
  EXPECT_EQ(drawnBackH, 960);
}

// Another program destroys the window (no close request): the run ends as a
// close ends it, with exit code 0, the quit save and the report.
TEST_F(AppWindowRun, AWindowDestroyedFromOutsideEndsAsACloseDoes) {
  options_.frames = 600;
  fs::create_directories(root_);  // an unwritable report is refused before the run
  options_.report = (root_ / "report.json").string();
  long last = 0;
  EachFrame([&](long frame) {
    last = frame;
    if (frame != 10) return;
    XWindow game = GameWindow();
    ASSERT_NE(game.display, nullptr);
    Display* other = XOpenDisplay(nullptr);
    ASSERT_NE(other, nullptr);
    XDestroyWindow(other, game.window);
    XSync(other, False);
    XCloseDisplay(other);
  });
  ASSERT_EQ(App::Run(options_), 0);
  EXPECT_LT(last, 60);
  EXPECT_TRUE(fs::exists(root_ / "data" / "prefs.json"));
  EXPECT_TRUE(fs::exists(root_ / "report.json"));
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
  auto at = [&](float x, float y) {
    return pixels + (static_cast<size_t>(y * 0.5f) * w + static_cast<size_t>(x * 0.5f)) * 4;
  };
  auto reddish = [](const stbi_uc* p) { return p[0] > 180 && p[1] < 140 && p[2] < 140; };
  // The switches' column down the left edge (scenes/HudLayout).
  const float left = uikit::kEdge, size = uikit::kRoundButton, step = uikit::kRoundButton + 20.0f;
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
