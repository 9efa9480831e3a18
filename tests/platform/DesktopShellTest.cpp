/*
 * Drives a hidden desktop window with synthetic SDL events and checks what the shell passes on to
 * the engine. The fixture opens a shell for each test and counts pauses, quits and finished frames
 * through listeners on the engine singleton. A test queues an event, lets the shell handle it by
 * pumping events or running a frame, then compares these counts with the shell's own state. Since
 * the engine outlives each fixture, it is reset on both sides of a test.
 */
#include "engine/platform/DesktopShell.h"

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

class DesktopShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Instance().Reset();
    pauseListener_ = Engine::Instance().applicationPause.Add([this](bool p) { pauses_.push_back(p); });
    quitListener_ = Engine::Instance().applicationQuit.Add([this] { ++quits_; });
    frameHook_ = Engine::Instance().AddHook(FramePhase::FrameEnd, [this] { ++frames_; });
    DesktopShell::Config config;
    config.hidden = true;
    config.vsync = false;
    // Bounds Run(): if a close event were ignored, the loop would end after 1000 frames instead of
    // hanging the test.
    config.limits.frameLimit = 1000;
    shell_ = std::make_unique<DesktopShell>(config);
    std::string why = shell_->Open();
    ASSERT_EQ(why, "") << "needs an X server (run under xvfb-run)";
    // Drop whatever the window system said while the window appeared.
    shell_->PumpEvents();
    pauses_.clear();
  }
  void TearDown() override {
    shell_.reset();
    // The listeners capture `this`, so they have to leave the engine singleton before the fixture
    // is destroyed.
    Engine::Instance().applicationPause.Remove(pauseListener_);
    Engine::Instance().applicationQuit.Remove(quitListener_);
    Engine::Instance().RemoveHook(frameHook_);
    Engine::Instance().Reset();
  }
  // Only queues the event; nothing reacts until the shell next pumps events or runs a frame.
  void PushWindowEvent(Uint8 kind) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(shell_->window());
    e.window.event = kind;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }

  std::unique_ptr<DesktopShell> shell_;
  std::vector<bool> pauses_;
  int quits_ = 0;
  long frames_ = 0;
  int pauseListener_ = 0, quitListener_ = 0, frameHook_ = 0;
};

TEST_F(DesktopShellTest, OpensAPortraitWindowAndDrawsFrames) {
  int w = 0, h = 0;
  SDL_GetWindowSize(shell_->window(), &w, &h);
  EXPECT_EQ(w, 540);
  EXPECT_EQ(h, 960);
  EXPECT_STREQ(SDL_GetWindowTitle(shell_->window()), "Morph Runner");
  EXPECT_TRUE(SDL_GetWindowFlags(shell_->window()) & SDL_WINDOW_RESIZABLE);
  EXPECT_GE(Screen::width, 540);  // drawable pixels; more on a high-DPI screen
  // Compares the aspect ratio without division: a drawable of 1080 x 1920 gives 1036800 on both
  // sides.
  EXPECT_EQ(Screen::width * 960, Screen::height * 540);
  shell_->RunOneFrame();
  shell_->RunOneFrame();
  EXPECT_EQ(frames_, 2);
}

TEST_F(DesktopShellTest, FocusLossAndMinimisingPauseAndRestoringResumes) {
  struct Step {
    Uint8 event;
    bool pausedAfter;
  };
  const Step steps[] = {
      {SDL_WINDOWEVENT_FOCUS_LOST, true},   {SDL_WINDOWEVENT_FOCUS_GAINED, false},
      {SDL_WINDOWEVENT_MINIMIZED, true},    {SDL_WINDOWEVENT_RESTORED, false},
      {SDL_WINDOWEVENT_MINIMIZED, true},    {SDL_WINDOWEVENT_FOCUS_LOST, true},
      {SDL_WINDOWEVENT_RESTORED, true},  // still without focus
      {SDL_WINDOWEVENT_FOCUS_GAINED, false},
  };
  // Built from changes only: the eight steps yield six reports, because losing focus while
  // minimised and restoring without focus both leave the game paused.
  std::vector<bool> expectedReports;
  bool last = false;
  for (const Step& s : steps) {
    PushWindowEvent(s.event);
    shell_->RunOneFrame();
    EXPECT_EQ(Engine::Instance().applicationPaused(), s.pausedAfter) << int(s.event);
    EXPECT_EQ(shell_->paused(), s.pausedAfter);
    if (s.pausedAfter != last) expectedReports.push_back(s.pausedAfter);
    last = s.pausedAfter;
  }
  EXPECT_EQ(pauses_, expectedReports) << "each change is reported once";
  EXPECT_EQ(quits_, 0);
}

TEST_F(DesktopShellTest, ClosingTheWindowQuitsBeforeAnotherFrame) {
  shell_->RunOneFrame();
  frames_ = 0;
  PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
  EXPECT_EQ(shell_->Run(), 0);
  EXPECT_EQ(frames_, 0);
  EXPECT_EQ(quits_, 1);
  EXPECT_TRUE(Engine::Instance().quitRequested());
}

TEST_F(DesktopShellTest, AQuitEventQuitsAndAFrameLimitQuitsToo) {
  SDL_Event e{};
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
  shell_->PumpEvents();
  EXPECT_EQ(quits_, 1);

  // Clears the first quit request so that the second shell can run. quits_ is kept, which is why
  // the final count is 2.
  Engine::Instance().Reset();
  frames_ = 0;
  DesktopShell::Config config;
  config.hidden = true;
  config.vsync = false;
  config.limits.frameLimit = 3;
  shell_ = std::make_unique<DesktopShell>(config);
  ASSERT_EQ(shell_->Open(), "");
  EXPECT_EQ(shell_->Run(), 3);
  EXPECT_EQ(frames_, 3);
  EXPECT_EQ(quits_, 2);
}

TEST_F(DesktopShellTest, F11TogglesFullscreen) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.windowID = SDL_GetWindowID(shell_->window());
  e.key.keysym.sym = SDLK_F11;
  e.key.keysym.scancode = SDL_SCANCODE_F11;
  SDL_PushEvent(&e);
  shell_->PumpEvents();
  EXPECT_TRUE(shell_->fullscreen());
  EXPECT_TRUE(SDL_GetWindowFlags(shell_->window()) & SDL_WINDOW_FULLSCREEN_DESKTOP);
  e.key.repeat = 1;  // a held key does not flip it back and forth
  SDL_PushEvent(&e);
  shell_->PumpEvents();
  EXPECT_TRUE(shell_->fullscreen());
  // A fresh press, unlike the repeat above, toggles back to a window even though no key-up event
  // came between.
  e.key.repeat = 0;
  SDL_PushEvent(&e);
  shell_->PumpEvents();
  EXPECT_FALSE(shell_->fullscreen());
}

}  // namespace
}  // namespace engine
