#pragma once
// The SDL2 window shell: a portrait, resizable, high-DPI window with an
// OpenGL 3.3 core context (OpenGL ES 3.0 when that is all there is), vsync,
// F11 for fullscreen. Mouse and the first touch are the primary pointer.
// Focus loss and minimising are application pause, as on a phone; closing the
// window quits, which flushes the preferences through applicationQuit.
#include "engine/core/Screen.h"
#include "engine/platform/ShellLimits.h"

#include <functional>
#include <string>

union SDL_Event;
struct SDL_Window;

namespace engine {

class DesktopShell {
 public:
  struct Config {
    std::string title = "Morph Runner";
    int width = 540;  // window size in screen points
    int height = 960;
    bool vsync = true;
    bool paced = true;    // false: no waiting between frames even without vsync (timing runs)
    bool hidden = false;  // tests: a window that is never shown
    ShellLimits limits;
    // Where focus loss and minimising go instead of straight to the engine
    // (a recording notes them, a replay plays its own).
    std::function<void(bool paused)> onPause;
  };

  explicit DesktopShell(Config config);
  ~DesktopShell();
  DesktopShell(const DesktopShell&) = delete;
  DesktopShell& operator=(const DesktopShell&) = delete;

  // Opens the window and its GL context. Returns "" or why it failed, in
  // words fit for one line ("SDL_Init failed: ...").
  std::string Open();
  bool isOpen() const { return window_ != nullptr; }

  // Runs frames until a limit or a quit; returns how many ran.
  long Run();

  // One turn of the loop: events, one engine frame, buffer swap.
  void RunOneFrame();
  // Handles every pending SDL event; Run and RunOneFrame call it.
  void PumpEvents();
  void HandleEvent(const SDL_Event& event);

  void ToggleFullscreen();
  bool fullscreen() const { return fullscreen_; }
  // What the shell last reported to the engine.
  bool paused() const { return reportedPaused_; }
  bool usingGles() const { return gles_; }
  // The window was destroyed by another program; the loop then ends as after a close.
  bool windowLost() const;
  // Whether a window manager runs (one that carries out a fullscreen request).
  bool windowManager() const { return windowManager_; }
  SDL_Window* window() const { return window_; }

  // Takes a window's drawable size in pixels: the screen becomes its portrait
  // play area (PortraitPlayArea), placed in the window by Screen::left/bottom.
  // A desktop window has no safe-area insets; tests and tools hand a phone's in.
  static void SetDrawableSize(int w, int h, const ScreenInsets& insets = {});

 private:
  void Close();
  void UpdateScreenSize();
  void UpdatePause();
  // Window points to drawable pixels, y up from the bottom edge.
  void PointerFromWindow(float x, float y, float& outX, float& outY) const;
  void FeedPointer(bool down, bool up, float x, float y);
  void NoteLostWindow();

  Config config_;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;  // SDL_GLContext
  bool sdlStarted_ = false;
  bool gles_ = false;
  bool fullscreen_ = false;
  bool focused_ = true;
  bool minimized_ = false;
  bool reportedPaused_ = false;
  bool windowManager_ = true;
  bool lostReported_ = false;
  int windowed_[4] = {0, 0, 0, 0};  // x, y, w, h before a fullscreen without a window manager
  long long touchFinger_ = -1;      // the finger that acts as the pointer, if any
  unsigned long long lastCounter_ = 0;
};

}  // namespace engine
