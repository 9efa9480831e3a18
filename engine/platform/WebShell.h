#pragma once
// The browser shell (web build only): a WebGL 2 context on the page's canvas,
// which fills the browser's window at its device pixel ratio (capped), the
// frame loop on requestAnimationFrame, touch (the first finger is the
// primary pointer until it lifts; others are ignored), mouse and keys. A
// hidden page is application pause, as on a phone, and its storage is saved
// at once; a lost WebGL context pauses too and is rebuilt when the browser
// restores it, and a phone held sideways pauses under a card that asks for
// it to be turned (engine/platform/SidewaysPhone.h). Each of these, a blur
// and a turn of the screen interrupt the game (Engine::Interrupt): a live run
// waits for the player. While the game wants the screen on (Screen::keepAwake)
// and the page is shown and not paused, it holds a screen wake lock, where the
// browser has the API. Work that runs on threads on the desktop runs between
// frames here (engine/core/BetweenFrames.h). Built on Emscripten's html5 API.
#include "engine/platform/ShellLimits.h"

#include <functional>
#include <string>

namespace engine {

class WebShell {
 public:
  struct Config {
    std::string canvas = "#canvas";  // CSS selector of the page's canvas
    float maxPixelRatio = 2.0f;      // phones at 3x would draw 9 times the pixels of 1x
    ShellLimits limits;
  };

  explicit WebShell(Config config);
  ~WebShell();
  WebShell(const WebShell&) = delete;
  WebShell& operator=(const WebShell&) = delete;

  // Makes the context and installs the page's event handlers. Returns "" or
  // why it failed, in words fit for one line.
  std::string Open();

  // Starts the frame loop and returns at once; the browser calls the frames.
  // `onEnd` runs once when a limit or a quit ends the loop.
  void Start(std::function<void(long frames)> onEnd);

  // One turn of the loop (the browser's animation frame calls it).
  void Frame();

  // Stops for good without ending the run (another page took the game over):
  // the game is paused, so it saves, and no more frames come.
  void Halt();

  bool paused() const { return reportedPaused_; }
  bool contextLost() const { return contextLost_; }
  long frames() const { return frames_; }

  // ---- the page's events (called by the handlers) ----
  void OnVisibility(bool hidden);
  void OnBlur();
  void OnContextLost();
  void OnContextRestored();
  void OnResize();
  // Touch and mouse, in CSS pixels from the canvas's top-left corner; false
  // for a press outside the picture (on a bar beside it), which is no press.
  bool OnPointer(int kind, double cssX, double cssY);  // 0 down, 1 move, 2 up
  void OnKey(const char* key, bool down);
  long long& touchFinger() { return touchFinger_; }
  bool& mouseDown() { return mouseDown_; }

 private:
  bool MakeContext();
  void UpdatePause();
  // Takes the page's safe-area insets; true when they changed.
  bool ReadSafeArea();
  void UpdateWakeLock();

  Config config_;
  int context_ = 0;  // EMSCRIPTEN_WEBGL_CONTEXT_HANDLE
  bool hidden_ = false;
  enum class Orientation { Unknown, Portrait, Landscape };
  Orientation orientation_ = Orientation::Unknown;
  bool contextLost_ = false;
  bool sideways_ = false;  // a phone held sideways: the turn card is up
  bool reportedPaused_ = false;
  bool wakeLockWanted_ = false;
  bool running_ = false;
  long frames_ = 0;
  double lastNow_ = 0.0;
  double cssWidth_ = 1.0, cssHeight_ = 1.0;
  float safeCss_[4] = {0.0f, 0.0f, 0.0f, 0.0f};  // top, right, bottom, left in CSS pixels
  long long touchFinger_ = -1;
  bool mouseDown_ = false;
  std::function<void(long)> onEnd_;
};

}  // namespace engine

namespace engine::WebPage {
// The page's window.morphRunner.status becomes this JSON object (a small
// status for the page and its tests: level, panel, paused, saved, ...).
void SetStatus(const std::string& json);
// A line of text the page shows to the player (over the canvas, until tapped).
void Notice(const std::string& text);
// The game did not start: the page puts this line where "Starting…" was.
void Failed(const std::string& text);
}  // namespace engine::WebPage
