/*
 * Drives one real, hidden SDL window with made-up events and checks what the engine makes of them:
 * pausing, quitting, pointer, keys and fullscreen. Events go into SDL's global queue and change
 * nothing until the shell pumps it, either directly or inside a frame, so a test pushes, pumps,
 * then looks. The window and shell are shared by all tests while the engine is reset around each
 * one. A test that changes the window therefore has to leave it as it found it.
 */
#include "engine/platform/DesktopShell.h"

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

// One window for the whole suite: opening a GL window and building the
// device's shaders is the slow part. Each test starts from a reset engine and
// a focused, restored window. Not on EngineTest: the window, not the test,
// owns the screen size here.
class DesktopShellTest : public ::testing::Test {
 protected:
  // Open's error text is kept rather than asserted here, so that SetUp can fail each test with the
  // reason.
  static void SetUpTestSuite() {
    DesktopShell::Config config;
    config.hidden = true;
    // Without vsync, frames are not tied to the display's refresh rate.
    config.vsync = false;
    config.limits.frameLimit = 1000;
    shell_ = new DesktopShell(config);
    openError_ = new std::string(shell_->Open());
  }
  static void TearDownTestSuite() {
    delete shell_;
    delete openError_;
    shell_ = nullptr;
  }
  // A failed ASSERT here makes gtest skip the test body. The focus and restore events undo what
  // the previous test left, and they are pumped before the listeners go on, so a resume caused by
  // them is not recorded in pauses_.
  void SetUp() override {
    ASSERT_EQ(*openError_, "") << "needs an X server (run under xvfb-run)";
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    shell_->PumpEvents();  // also drops whatever the window system said meanwhile
    Engine::Instance().Reset();
    pauseListener_ = Engine::Instance().applicationPause.Add([this](bool p) { pauses_.push_back(p); });
    quitListener_ = Engine::Instance().applicationQuit.Add([this] { ++quits_; });
    frameHook_ = Engine::Instance().AddHook(FramePhase::FrameEnd, [this] { ++frames_; });
  }
  // The callbacks capture this fixture, which lives for one test, while the engine instance
  // outlives it. Left registered, they would write into a destroyed object.
  void TearDown() override {
    Engine::Instance().applicationPause.Remove(pauseListener_);
    Engine::Instance().applicationQuit.Remove(quitListener_);
    Engine::Instance().RemoveHook(frameHook_);
    Engine::Instance().Reset();
  }
  // Only queues the event. The window ID addresses it to the shell's own window. SDL_PushEvent
  // returns 1 when the event was queued, 0 when a filter dropped it and a negative number on
  // error.
  void PushWindowEvent(Uint8 kind) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(shell_->window());
    e.window.event = kind;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }

  static inline DesktopShell* shell_ = nullptr;
  static inline std::string* openError_ = nullptr;
  // These are per test, as gtest builds a new fixture object each time, unlike the static shell
  // above.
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
  // Compares the aspect ratio without dividing: at twice the density, 1080 * 960 equals 1920 *
  // 540.
  EXPECT_EQ(Screen::width * 960, Screen::height * 540);
  shell_->RunOneFrame();
  shell_->RunOneFrame();
  EXPECT_EQ(frames_, 2);
}

// Focus and minimising are two separate reasons to pause, and either is enough. The steps build on
// each other: after minimising and losing focus, restoring removes only one reason, so the game
// stays paused until focus returns.
TEST_F(DesktopShellTest, FocusLossAndMinimisingPauseAndRestoringResumes) {
  struct Step {
    Uint8 event;
    bool pausedAfter;
  };
  const Step steps[] = {
      {SDL_WINDOWEVENT_FOCUS_LOST, true},    {SDL_WINDOWEVENT_FOCUS_GAINED, false}, {SDL_WINDOWEVENT_MINIMIZED, true},
      {SDL_WINDOWEVENT_RESTORED, false},     {SDL_WINDOWEVENT_MINIMIZED, true},     {SDL_WINDOWEVENT_FOCUS_LOST, true},
      {SDL_WINDOWEVENT_RESTORED, true},  // still without focus
      {SDL_WINDOWEVENT_FOCUS_GAINED, false},
  };
  // Holds the changes only. The eight steps give true, false, true, false, true, true, true,
  // false, which makes six reports.
  std::vector<bool> expectedReports;
  bool last = false;
  for (const Step& s : steps) {
    PushWindowEvent(s.event);
    shell_->RunOneFrame();
    // The cast makes gtest print a number, as Uint8 is a character type.
    EXPECT_EQ(Engine::Instance().applicationPaused(), s.pausedAfter) << int(s.event);
    EXPECT_EQ(shell_->paused(), s.pausedAfter);
    if (s.pausedAfter != last) expectedReports.push_back(s.pausedAfter);
    last = s.pausedAfter;
  }
  EXPECT_EQ(pauses_, expectedReports) << "each change is reported once";
  EXPECT_EQ(quits_, 0);
}

// A window that lost focus still draws its frames, but game time stands
// still until the focus is back.
TEST_F(DesktopShellTest, AWindowAwayDrawsButMovesNoGameTime) {
  int drawn = 0;
  // The hook refers to a local variable, so it must be removed before the test returns.
  const int render = Engine::Instance().AddHook(FramePhase::Render, [&] { ++drawn; });
  shell_->RunOneFrame();
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  shell_->RunOneFrame();
  // Taken after the frame that saw the focus go, so the pause is already in force.
  const double time = Time::time, unscaled = Time::unscaledTime;
  drawn = 0;
  for (int i = 0; i < 10; ++i) shell_->RunOneFrame();
  EXPECT_EQ(drawn, 10);
  EXPECT_EQ(Time::time, time);
  EXPECT_GT(Time::unscaledTime, unscaled);
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  // The first frame takes in the focus event; the second starts with the focus already back.
  shell_->RunOneFrame();
  shell_->RunOneFrame();
  EXPECT_GT(Time::time, time);
  Engine::Instance().RemoveHook(render);
}

// Run has to notice the close event before it completes a frame: frames_ is set to zero after the
// warm-up frame and must stay there.
TEST_F(DesktopShellTest, ClosingTheWindowQuitsBeforeAnotherFrame) {
  shell_->RunOneFrame();
  frames_ = 0;
  PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
  EXPECT_EQ(shell_->Run(), 0);
  EXPECT_EQ(frames_, 0);
  EXPECT_EQ(quits_, 1);
  EXPECT_TRUE(Engine::Instance().quitRequested());
}

// SDL_QUIT is meant for the whole application, so it carries no window ID.
TEST_F(DesktopShellTest, AQuitEventQuits) {
  SDL_Event e{};
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
  EXPECT_EQ(shell_->Run(), 0);
  EXPECT_EQ(quits_, 1);
}

// SDL_Event is a union, so only the member matching the type is filled. Positions are window
// points from the top left. Passing SDL_TOUCH_MOUSEID as which marks a mouse event that SDL
// derived from a touch.
SDL_Event Mouse(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
    e.motion.which = which;
  } else {
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  }
  return e;
}

// Touch positions are fractions of the window, from 0 to 1, with y growing downwards.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// Leaves the scancode and window ID at zero, so the key can be told only by its keycode.
SDL_Event Key(Uint32 type, SDL_Keycode sym, bool repeat = false) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = sym;
  e.key.repeat = repeat ? 1 : 0;
  e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  return e;
}

TEST_F(DesktopShellTest, MouseAndFirstTouchDriveThePointerInPixelsFromTheBottomLeft) {
  const float w = static_cast<float>(Screen::width), h = static_cast<float>(Screen::height);
  // On a screen with two pixels per point, Screen is 1080 by 1920 and this is 2. The press at (54,
  // 96) is then expected at x = 108 and y = 1920 - 192 = 1728.
  const float perPoint = w / 540.0f;  // drawable pixels per window point
  struct Step {
    const char* what;
    std::vector<SDL_Event> events;
    // down and up hold for the one frame of the change, held for as long as the button is pressed.
    bool down, held, up;
    float x, y;  // expected pointer position afterwards
  };
  // Each step starts from the pointer state the one before left, so their order matters. Finger 8
  // is ignored while finger 7 is the pointer and can take over once 7 has lifted.
  const Step steps[] = {
      {"left press",
       {Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 54, 96)},
       true,
       true,
       false,
       54 * perPoint,
       h - 96 * perPoint},
      {"drag", {Mouse(SDL_MOUSEMOTION, 0, 100, 900)}, false, true, false, 100 * perPoint, h - 900 * perPoint},
      {"right button is not the pointer",
       {Mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 5, 5)},
       false,
       true,
       false,
       100 * perPoint,
       h - 900 * perPoint},
      {"left release",
       {Mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 100, 900)},
       false,
       false,
       true,
       100 * perPoint,
       h - 900 * perPoint},
      {"mouse made up from touch is ignored",
       {Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 1, SDL_TOUCH_MOUSEID)},
       false,
       false,
       false,
       100 * perPoint,
       h - 900 * perPoint},
      {"first finger down, second finger ignored",
       {Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f), Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f),
        Finger(SDL_FINGERUP, 8, 0.9f, 0.9f)},
       true,
       true,
       false,
       0.5f * w,
       0.75f * h},
      {"first finger lifts", {Finger(SDL_FINGERUP, 7, 0.0f, 1.0f)}, false, false, true, 0.0f, 0.0f},
      {"a later finger becomes the pointer", {Finger(SDL_FINGERDOWN, 8, 1.0f, 0.0f)}, true, true, false, w, h},
  };
  for (const Step& s : steps) {
    // A step's events all arrive within one frame. The loop copies each because SDL_PushEvent
    // takes a non-const pointer.
    for (SDL_Event e : s.events) SDL_PushEvent(&e);
    shell_->RunOneFrame();
    EXPECT_EQ(Input::GetMouseButtonDown(0), s.down) << s.what;
    EXPECT_EQ(Input::GetMouseButton(0), s.held) << s.what;
    EXPECT_EQ(Input::GetMouseButtonUp(0), s.up) << s.what;
    EXPECT_FLOAT_EQ(Input::mousePosition().x, s.x) << s.what;
    EXPECT_FLOAT_EQ(Input::mousePosition().y, s.y) << s.what;
  }
}

TEST_F(DesktopShellTest, KeysAreFedThroughInput) {
  SDL_Event downA = Key(SDL_KEYDOWN, SDLK_a), repeatA = Key(SDL_KEYDOWN, SDLK_a, true), upA = Key(SDL_KEYUP, SDLK_a),
            esc = Key(SDL_KEYDOWN, SDLK_ESCAPE), left = Key(SDL_KEYDOWN, SDLK_LEFT), seven = Key(SDL_KEYDOWN, SDLK_7);
  SDL_PushEvent(&downA);
  SDL_PushEvent(&esc);
  SDL_PushEvent(&left);
  SDL_PushEvent(&seven);
  shell_->RunOneFrame();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::A));
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::LeftArrow));
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Alpha7));
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::B));
  // A key held down arrives as further key-down events with the repeat flag. They must not count
  // as a new press, yet the key stays held.
  SDL_PushEvent(&repeatA);
  shell_->RunOneFrame();
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::A));
  EXPECT_TRUE(Input::GetKey(KeyCode::A));
  SDL_PushEvent(&upA);
  shell_->RunOneFrame();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::A));
  EXPECT_FALSE(Input::GetKey(KeyCode::A));
}

// Pumping alone must toggle the mode, with no frame run. The event is built by hand because it
// also carries the window ID and scancode.
TEST_F(DesktopShellTest, F11TogglesFullscreen) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.windowID = SDL_GetWindowID(shell_->window());
  e.key.keysym.sym = SDLK_F11;
  e.key.keysym.scancode = SDL_SCANCODE_F11;
  SDL_PushEvent(&e);
  shell_->PumpEvents();
  EXPECT_TRUE(shell_->fullscreen());
  if (shell_->windowManager()) {
    EXPECT_TRUE(SDL_GetWindowFlags(shell_->window()) & SDL_WINDOW_FULLSCREEN_DESKTOP);
  } else {
    // Nobody would carry out the request: the window itself covers the display.
    SDL_Rect bounds;
    ASSERT_EQ(SDL_GetDisplayBounds(0, &bounds), 0);
    int w = 0, h = 0;
    SDL_GetWindowSize(shell_->window(), &w, &h);
    EXPECT_EQ(w, bounds.w);
    EXPECT_EQ(h, bounds.h);
  }
  e.key.repeat = 1;  // a held key does not flip it back and forth
  SDL_PushEvent(&e);
  shell_->PumpEvents();
  EXPECT_TRUE(shell_->fullscreen());
  // No key-up was sent in between, so the repeat flag alone tells a new press from a held key.
  e.key.repeat = 0;
  SDL_PushEvent(&e);
  shell_->PumpEvents();
  EXPECT_FALSE(shell_->fullscreen());
  int w = 0, h = 0;
  SDL_GetWindowSize(shell_->window(), &w, &h);
  // Later tests share this window and count on its size of 540 by 960 points.
  EXPECT_EQ(w, 540);
  EXPECT_EQ(h, 960);
}

}  // namespace
}  // namespace engine
