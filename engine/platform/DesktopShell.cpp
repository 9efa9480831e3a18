#include "engine/platform/DesktopShell.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/platform/PlayArea.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <epoxy/gl.h>
// Xlib's one-word macros would clash with our own names.
#undef None
#undef Bool
#undef Status

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>

namespace engine {
namespace {

struct ContextKind {
  int profile;
  int major;
  int minor;
  const char* name;
};

// Desktop GL first; GLES 3.0 is what phones and some ARM boards offer.
constexpr ContextKind kContextKinds[] = {
    {SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, "OpenGL 3.3 core"},
    {SDL_GL_CONTEXT_PROFILE_ES, 3, 0, "OpenGL ES 3.0"},
};

// Without vsync the loop would spin; keep to about this rate instead.
constexpr double kFallbackFrameSeconds = 1.0 / 60.0;

KeyCode KeyFromSdl(SDL_Keycode sym) {
  if (sym >= SDLK_a && sym <= SDLK_z) {
    return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (sym - SDLK_a));
  }
  if (sym >= SDLK_0 && sym <= SDLK_9) {
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (sym - SDLK_0));
  }
  if (sym >= SDLK_F1 && sym <= SDLK_F12) {
    return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (sym - SDLK_F1));
  }
  switch (sym) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:  // a phone's back button
      return KeyCode::Escape;
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return KeyCode::Return;
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    default: return KeyCode::None;
  }
}

#if defined(MR_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)
// Another program may destroy our window outright (not ask it to close). The
// next request on it then fails, and Xlib's own handler would end the process
// there and then, before the quit save and the report. Ours notes the loss
// and lets the loop end as a close does.
std::atomic<unsigned long> gWatchedWindow{0};
std::atomic<bool> gWindowLost{false};
Display* gDisplay = nullptr;

int OnXError(Display* display, XErrorEvent* error) {
  const unsigned long watched = gWatchedWindow.load();
  if (watched != 0 && (error->resourceid == watched || gWindowLost.load())) {
    gWindowLost = true;
    return 0;
  }
  // Anything else: one line, and the game goes on.
  char text[160] = {};
  XGetErrorText(display, error->error_code, text, sizeof text);
  Log::Warn("X error ignored: {} (request {}.{})", text, static_cast<int>(error->request_code),
            static_cast<int>(error->minor_code));
  return 0;
}

bool X11Of(SDL_Window* window, Display*& display, Window& xwindow) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  display = info.info.x11.display;
  xwindow = info.info.x11.window;
  return true;
}

// A window manager announces itself on the root window; without one nobody
// carries out a fullscreen request.
bool WindowManagerRunning(SDL_Window* window) {
  Display* display = nullptr;
  Window xwindow = 0;
  if (!X11Of(window, display, xwindow)) return true;
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == 0) return false;
  Atom type = 0;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  const int got = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, AnyPropertyType, &type,
                                     &format, &items, &after, &data);
  if (data != nullptr) XFree(data);
  return got == Success && type != 0 && items > 0;
}
#else
bool WindowManagerRunning(SDL_Window*) { return true; }
#endif

}  // namespace

DesktopShell::DesktopShell(Config config) : config_(std::move(config)) {}

DesktopShell::~DesktopShell() { Close(); }

std::string DesktopShell::Open() {
  if (window_) return "";
  // Our own SIGINT/SIGTERM handling stays in charge.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // Touch and mouse are one pointer; let neither be synthesised from the other.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // Clicking an unfocused window should also press whatever is under it.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");

  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::string why = std::string("SDL_Init failed: ") + SDL_GetError();
    SDL_Quit();
    return why;
  }
  sdlStarted_ = true;
  // With no display SDL falls back to drivers that draw nowhere: a window
  // nobody can see. Only someone who asks for one by name gets it.
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) && !(asked && *asked)) {
    SDL_Quit();
    sdlStarted_ = false;
    return "no display to show it on";
  }

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                 (config_.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
  std::string why;
  for (const ContextKind& kind : kContextKinds) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, kind.profile);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, kind.major);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kind.minor);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    window_ = SDL_CreateWindow(config_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, config_.width,
                               config_.height, flags);
    if (!window_) {
      why = std::string("window creation failed: ") + SDL_GetError();
      continue;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (context_) {
      gles_ = kind.profile == SDL_GL_CONTEXT_PROFILE_ES;
      Log::Info("window {}x{} with {} ({})", config_.width, config_.height, kind.name,
                reinterpret_cast<const char*>(glGetString(GL_VERSION)));
      break;
    }
    why = std::string(kind.name) + " context creation failed: " + SDL_GetError();
    SDL_DestroyWindow(window_);
    window_ = nullptr;
  }
  if (!window_) {
    Close();
    return why;
  }

  if (config_.vsync && SDL_GL_SetSwapInterval(1) != 0) {
    Log::Info("vsync is not available ({}); pacing frames by the clock", SDL_GetError());
    config_.vsync = false;
  } else if (!config_.vsync) {
    SDL_GL_SetSwapInterval(0);
  }
  float ddpi = 0.0f;
  if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window_), &ddpi, nullptr, nullptr) == 0 && ddpi > 0.0f) {
    Screen::dpi = ddpi;
  }
  UpdateScreenSize();
#if defined(MR_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)
  {
    Display* display = nullptr;
    Window xwindow = 0;
    if (X11Of(window_, display, xwindow)) {
      gWindowLost = false;
      gWatchedWindow = xwindow;
      gDisplay = display;
      XSetErrorHandler(OnXError);
      // Lets the destroy notice of our window through to HandleEvent.
      SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    }
  }
#endif
  windowManager_ = WindowManagerRunning(window_);
  // With a context too old or shaders that do not build, the null device
  // stays (it logs why) and the window shows the clear colour alone.
  RenderDevice::UseOpenGL(gles_);
  RenderSystem::Install();
  // Unpaced frames are for timing the drawing: every one is drawn.
  RenderSystem::SkipUnchangedFrames(config_.paced);
  Input::Install();
  focused_ = true;
  minimized_ = false;
  lastCounter_ = 0;
  return "";
}

void DesktopShell::Close() {
  // The GL device's objects go while their context is still current.
  if (context_) RenderDevice::UseNull();
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  context_ = nullptr;
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
#if defined(MR_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)
  // Errors from taking down a window that is gone come in now, to our handler,
  // and not after SDL_Quit has put Xlib's fatal one back.
  if (gDisplay != nullptr && gWatchedWindow.load() != 0) XSync(gDisplay, False);
  gDisplay = nullptr;
#endif
  if (sdlStarted_) SDL_Quit();
  sdlStarted_ = false;
#if defined(MR_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)
  // Ours stayed through SDL's teardown, which may still touch a destroyed
  // window. Then Xlib's own: SDL's handler from before would, on the next
  // start, be taken by SDL as the one to pass errors to, and call itself.
  if (gWatchedWindow.exchange(0) != 0) XSetErrorHandler(nullptr);
#endif
}

bool DesktopShell::windowLost() const {
#if defined(MR_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)
  return gWindowLost.load();
#else
  return false;
#endif
}

void DesktopShell::NoteLostWindow() {
  if (!windowLost() || lostReported_) return;
  lostReported_ = true;
  Log::Warn("the window was destroyed from outside; the game ends as if it had been closed");
  Engine::Instance().Quit();
}

long DesktopShell::Run() {
  long frames = 0;
  while (true) {
    // Events first, so a close or quit key stops the loop before another frame.
    PumpEvents();
    if (!detail::ShellShouldContinue(config_.limits, frames)) break;
    RunOneFrame();
    ++frames;
  }
  detail::ShellFinishRun();
  return frames;
}

void DesktopShell::RunOneFrame() {
  if (!window_) return;
  PumpEvents();
  // Nothing more is drawn into a window that is gone.
  if (windowLost()) return;
  Uint64 now = SDL_GetPerformanceCounter();
  double seconds = lastCounter_ == 0
                       ? kFallbackFrameSeconds
                       : static_cast<double>(now - lastCounter_) / static_cast<double>(SDL_GetPerformanceFrequency());
  lastCounter_ = now;

  float dt = static_cast<float>(seconds);
  if (config_.limits.frameTime) dt = config_.limits.frameTime(dt);
  Engine::Instance().RunFrame(dt);
  // A frame like the last is not drawn: the window keeps showing it.
  const bool drawn = RenderSystem::frameDrawn();
  if (drawn) SDL_GL_SwapWindow(window_);

  // A minimised window shows nothing, without vsync nothing holds us back, and
  // neither does a frame not drawn: wait for the next one, or for an event.
  if (config_.paced && (minimized_ || !config_.vsync || !drawn)) {
    double spent =
        static_cast<double>(SDL_GetPerformanceCounter() - now) / static_cast<double>(SDL_GetPerformanceFrequency());
    if (spent < kFallbackFrameSeconds) {
      const int ms = static_cast<int>((kFallbackFrameSeconds - spent) * 1000.0);
      if (drawn) {
        SDL_Delay(static_cast<Uint32>(ms));
      } else {
        SDL_WaitEventTimeout(nullptr, ms);
        // The wait leaves a marker that would end the next poll before the
        // events behind it; they belong to the next frame.
        SDL_FlushEvent(SDL_POLLSENTINEL);
      }
    }
  }
}

void DesktopShell::PumpEvents() {
  if (!window_) return;
  SDL_Event event;
  while (SDL_PollEvent(&event)) HandleEvent(event);
  NoteLostWindow();
}

void DesktopShell::HandleEvent(const SDL_Event& event) {
  Engine& engine = Engine::Instance();
  switch (event.type) {
    case SDL_QUIT: engine.Quit(); break;
#if defined(MR_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)
    case SDL_SYSWMEVENT:
      if (event.syswm.msg != nullptr && event.syswm.msg->subsystem == SDL_SYSWM_X11) {
        const XEvent& x = event.syswm.msg->msg.x11.event;
        if (x.type == DestroyNotify && x.xdestroywindow.window == gWatchedWindow.load()) gWindowLost = true;
      }
      break;
#endif
    case SDL_WINDOWEVENT:
      if (window_ && event.window.windowID != 0 && event.window.windowID != SDL_GetWindowID(window_)) {
        break;
      }
      switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST: focused_ = false; break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: focused_ = true; break;
        case SDL_WINDOWEVENT_MINIMIZED: minimized_ = true; break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED: minimized_ = false; break;
        case SDL_WINDOWEVENT_SIZE_CHANGED: UpdateScreenSize(); break;
        case SDL_WINDOWEVENT_EXPOSED: RenderSystem::Redraw(); break;
        case SDL_WINDOWEVENT_CLOSE: engine.Quit(); break;
        default: break;
      }
      UpdatePause();
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      bool down = event.type == SDL_KEYDOWN;
      if (event.key.repeat) break;
      if (down && event.key.keysym.sym == SDLK_F11) ToggleFullscreen();
      KeyCode key = KeyFromSdl(event.key.keysym.sym);
      if (key != KeyCode::None) Input::InjectKey(key, down);
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
      {
        float x = 0.0f, y = 0.0f;
        PointerFromWindow(static_cast<float>(event.button.x), static_cast<float>(event.button.y), x, y);
        FeedPointer(event.type == SDL_MOUSEBUTTONDOWN, event.type == SDL_MOUSEBUTTONUP, x, y);
      }
      break;
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) break;
      {
        float x = 0.0f, y = 0.0f;
        PointerFromWindow(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y), x, y);
        FeedPointer(false, false, x, y);
      }
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Only the first finger down drives the pointer, until it lifts.
      if (event.type == SDL_FINGERDOWN && touchFinger_ < 0) touchFinger_ = event.tfinger.fingerId;
      if (event.tfinger.fingerId != touchFinger_) break;
      float x = event.tfinger.x * static_cast<float>(Screen::windowWidth) - static_cast<float>(Screen::left);
      float y =
          (1.0f - event.tfinger.y) * static_cast<float>(Screen::windowHeight) - static_cast<float>(Screen::bottom);
      FeedPointer(event.type == SDL_FINGERDOWN, event.type == SDL_FINGERUP, x, y);
      if (event.type == SDL_FINGERUP) touchFinger_ = -1;
      break;
    }
    default: break;
  }
}

void DesktopShell::ToggleFullscreen() {
  if (!window_) return;
  if (!windowManager_) {
    // Nobody would carry out a fullscreen request (SDL would take it as done
    // and draw for a screen the window does not cover): the window itself
    // goes to the display's bounds, and back to where it was.
    if (!fullscreen_) {
      SDL_GetWindowPosition(window_, &windowed_[0], &windowed_[1]);
      SDL_GetWindowSize(window_, &windowed_[2], &windowed_[3]);
      SDL_Rect bounds;
      if (SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(window_), 0), &bounds) != 0) {
        Log::Warn("cannot switch fullscreen: {}", SDL_GetError());
        return;
      }
      SDL_SetWindowPosition(window_, bounds.x, bounds.y);
      SDL_SetWindowSize(window_, bounds.w, bounds.h);
    } else {
      SDL_SetWindowSize(window_, windowed_[2], windowed_[3]);
      SDL_SetWindowPosition(window_, windowed_[0], windowed_[1]);
    }
    fullscreen_ = !fullscreen_;
    UpdateScreenSize();
    return;
  }
  Uint32 mode = fullscreen_ ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (SDL_SetWindowFullscreen(window_, mode) != 0) {
    Log::Warn("cannot switch fullscreen: {}", SDL_GetError());
    return;
  }
  fullscreen_ = !fullscreen_;
  UpdateScreenSize();
}

void DesktopShell::UpdateScreenSize() {
  if (!window_) return;
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  int points = 0;
  SDL_GetWindowSize(window_, &points, nullptr);
  // A window point is what a CSS pixel is on a page.
  if (w > 0 && points > 0) Screen::pixelRatio = static_cast<float>(w) / static_cast<float>(points);
  if (w > 0 && h > 0) SetDrawableSize(w, h);
}

void DesktopShell::SetDrawableSize(int w, int h, const ScreenInsets& insets) { ApplyPlayArea(w, h, insets); }

void DesktopShell::UpdatePause() {
  bool paused = minimized_ || !focused_;
  if (paused == reportedPaused_) return;
  reportedPaused_ = paused;
  if (config_.onPause) {
    config_.onPause(paused);
  } else {
    Engine::Instance().SetApplicationPaused(paused);
  }
}

void DesktopShell::PointerFromWindow(float x, float y, float& outX, float& outY) const {
  int ww = 1, wh = 1;
  if (window_) SDL_GetWindowSize(window_, &ww, &wh);
  float sx = static_cast<float>(Screen::windowWidth) / static_cast<float>(ww > 0 ? ww : 1);
  float sy = static_cast<float>(Screen::windowHeight) / static_cast<float>(wh > 0 ? wh : 1);
  outX = x * sx - static_cast<float>(Screen::left);
  outY = static_cast<float>(Screen::windowHeight) - y * sy - static_cast<float>(Screen::bottom);
}

void DesktopShell::FeedPointer(bool down, bool up, float x, float y) {
  const float w = static_cast<float>(Screen::width), h = static_cast<float>(Screen::height);
  const bool inside = x >= 0.0f && x <= w && y >= 0.0f && y <= h;
  // A press on a bar beside the picture is no press; a drag that leaves the picture stays at its edge.
  if (down && !inside) return;
  Vector2 at(std::clamp(x, 0.0f, w), std::clamp(y, 0.0f, h));
  if (down) {
    Input::InjectPointerDown(at);
  } else if (up) {
    Input::InjectPointerUp(at);
  } else {
    Input::InjectPointerMove(at);
  }
}

}  // namespace engine
