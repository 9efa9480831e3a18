#include "engine/platform/WebShell.h"

#include "engine/core/BetweenFrames.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/platform/PlayArea.h"
#include "engine/platform/SidewaysPhone.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"

#include <GLES3/gl3.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {
namespace {

KeyCode KeyFromWeb(const char* key) {
  if (!key || !*key) return KeyCode::None;
  if (key[1] == '\0') {
    char c = key[0];
    if (c >= 'a' && c <= 'z') return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (c - 'a'));
    if (c >= 'A' && c <= 'Z') return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (c - 'A'));
    if (c >= '0' && c <= '9') return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (c - '0'));
    if (c == ' ') return KeyCode::Space;
    return KeyCode::None;
  }
  if (key[0] == 'F' && key[1] >= '1' && key[1] <= '9') {
    int n = std::atoi(key + 1);
    if (n >= 1 && n <= 12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (n - 1));
  }
  struct Named {
    const char* name;
    KeyCode code;
  };
  static constexpr Named kNamed[] = {
      {"Escape", KeyCode::Escape},         {"GoBack", KeyCode::Escape},   {"Enter", KeyCode::Return},
      {"Backspace", KeyCode::Backspace},   {"Tab", KeyCode::Tab},         {"ArrowLeft", KeyCode::LeftArrow},
      {"ArrowRight", KeyCode::RightArrow}, {"ArrowUp", KeyCode::UpArrow}, {"ArrowDown", KeyCode::DownArrow},
  };
  for (const Named& n : kNamed) {
    if (std::strcmp(key, n.name) == 0) return n.code;
  }
  return KeyCode::None;
}

WebShell* Shell(void* user) { return static_cast<WebShell*>(user); }

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* user) {
  WebShell* shell = Shell(user);
  // A reference to the shell's own field: claiming or freeing the finger here is seen by OnMouse
  // and UpdatePause too.
  long long& finger = shell->touchFinger();
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& t = e->touches[i];
    // The list also holds fingers that are merely resting on the screen; this event is not about
    // those.
    if (!t.isChanged) continue;
    // Only the first finger down drives the pointer, until it lifts.
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART && finger < 0) {
      // The finger is claimed only when the press lands on the picture. After a press on a bar the
      // pointer stays free, and the next finger down may take it.
      if (shell->OnPointer(0, t.targetX, t.targetY)) finger = t.identifier;
      continue;
    }
    if (t.identifier != finger) continue;
    if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
      shell->OnPointer(1, t.targetX, t.targetY);
    } else if (type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL) {
      shell->OnPointer(2, t.targetX, t.targetY);
      finger = -1;
    }
  }
  return EM_TRUE;  // no scrolling, zooming or mouse events made from touches
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* user) {
  WebShell* shell = Shell(user);
  if (shell->touchFinger() >= 0) return EM_TRUE;  // a finger has the pointer
  switch (type) {
    case EMSCRIPTEN_EVENT_MOUSEDOWN:
      if (e->button != 0) return EM_FALSE;
      shell->mouseDown() = shell->OnPointer(0, e->targetX, e->targetY);
      return EM_TRUE;
    case EMSCRIPTEN_EVENT_MOUSEUP:
      if (e->button != 0 || !shell->mouseDown()) return EM_FALSE;
      shell->mouseDown() = false;
      shell->OnPointer(2, e->targetX, e->targetY);
      return EM_TRUE;
    case EMSCRIPTEN_EVENT_MOUSELEAVE:
      if (!shell->mouseDown()) return EM_FALSE;
      shell->mouseDown() = false;
      shell->OnPointer(2, e->targetX, e->targetY);
      return EM_FALSE;
    default: shell->OnPointer(1, e->targetX, e->targetY); return EM_FALSE;
  }
}

EM_BOOL OnKeyEvent(int type, const EmscriptenKeyboardEvent* e, void* user) {
  // A held key repeats its keydown; dropping the repeats gives the game one down and one up.
  if (e->repeat) return EM_FALSE;
  KeyCode key = KeyFromWeb(e->key);
  if (key == KeyCode::None) return EM_FALSE;  // the browser's own keys keep working
  Shell(user)->OnKey(e->key, type == EMSCRIPTEN_EVENT_KEYDOWN);
  return EM_TRUE;
}

EM_BOOL OnVisibilityEvent(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
  Shell(user)->OnVisibility(e->hidden != 0);
  return EM_FALSE;
}

EM_BOOL OnBlurEvent(int, const EmscriptenFocusEvent*, void* user) {
  Shell(user)->OnBlur();
  return EM_FALSE;
}

EM_BOOL OnResizeEvent(int, const EmscriptenUiEvent*, void* user) {
  Shell(user)->OnResize();
  return EM_FALSE;
}

EM_BOOL OnContextEvent(int type, const void*, void* user) {
  if (type == EMSCRIPTEN_EVENT_WEBGLCONTEXTLOST) {
    Shell(user)->OnContextLost();
  } else {
    Shell(user)->OnContextRestored();
  }
  return EM_TRUE;  // a handled loss is one the browser may restore
}

void FrameThunk(void* user) { Shell(user)->Frame(); }

// The page's safe-area insets in CSS pixels (top, right, bottom, left), as
// index.html measures env(safe-area-inset-*); zeros on a page without them.
// clang-format off
EM_JS(void, mr_page_safe_area, (float* out), {
  var page = window.morphRunner || {};
  var a = page.safeArea || [0, 0, 0, 0];
  for (var i = 0; i < 4; ++i) HEAPF32[(out >> 2) + i] = +a[i] || 0;
});
// clang-format on

// A finger is the main pointer, or touch comes with no mouse at all (a touch
// laptop has one, and keeps the letterbox).
// clang-format off
EM_JS(int, mr_touch_screen, (), {
  var coarse = window.matchMedia && matchMedia("(pointer: coarse)").matches;
  var fine = window.matchMedia && matchMedia("(any-pointer: fine)").matches;
  return coarse || (navigator.maxTouchPoints > 0 && !fine) ? 1 : 0;
});
// clang-format on

// clang-format off
EM_JS(void, mr_page_turn_card, (int show), {
  var page = window.morphRunner = window.morphRunner || {};
  if (page.turnCard) page.turnCard(!!show);
});
// clang-format on

// The page's screen wake lock, asked for or let go. A browser without the API
// does nothing; a refusal (low battery, a policy) is said once on the console.
// The browser lets go of a lock by itself when the page is hidden; the shell
// asks again once the run is live on a shown page. window.morphRunner.wakeLock
// tells scripts where it stands: asking, held, released, refused or unsupported.
// clang-format off
EM_JS(void, mr_screen_wake_lock, (int on), {
  var page = window.morphRunner = window.morphRunner || {};
  var wake = page.wakeLockState = page.wakeLockState || { wanted: false, asking: false, sentinel: null, warned: false };
  wake.wanted = !!on;
  if (!navigator.wakeLock || typeof navigator.wakeLock.request !== "function") {
    page.wakeLock = "unsupported";
    return;
  }
  if (!on) {
    if (wake.sentinel) {
      var held = wake.sentinel;
      wake.sentinel = null;
      held.release().catch(function () {});
    }
    if (!wake.asking) page.wakeLock = "released";
    return;
  }
  if (wake.sentinel || wake.asking) return;
  wake.asking = true;
  page.wakeLock = "asking";
  navigator.wakeLock.request("screen").then(function (sentinel) {
    wake.asking = false;
    if (!wake.wanted) {
      sentinel.release().catch(function () {});
      page.wakeLock = "released";
      return;
    }
    wake.sentinel = sentinel;
    page.wakeLock = "held";
    sentinel.addEventListener("release", function () {
      if (wake.sentinel !== sentinel) return;
      wake.sentinel = null;
      page.wakeLock = "released";
    });
  }, function (e) {
    wake.asking = false;
    page.wakeLock = "refused";
    if (!wake.warned) console.warn("the screen wake lock was refused: " + (e && e.message || e));
    wake.warned = true;
  });
});
// clang-format on

}  // namespace

WebShell::WebShell(Config config) : config_(std::move(config)) {}

// The engine is switched to the null device first, so it no longer draws through the context when
// that is destroyed.
WebShell::~WebShell() {
  if (context_) {
    RenderDevice::UseNull();
    emscripten_webgl_destroy_context(context_);
  }
}

// Asks for WebGL 2, which the GLES3 calls need. Without alpha the page does not show through the
// canvas. The drawing buffer is not preserved, so nothing may count on the last frame's pixels
// still being there; Frame clears and draws the whole canvas each time.
bool WebShell::MakeContext() {
  EmscriptenWebGLContextAttributes attrs;
  emscripten_webgl_init_context_attributes(&attrs);
  attrs.majorVersion = 2;
  attrs.minorVersion = 0;
  attrs.alpha = EM_FALSE;
  attrs.depth = EM_TRUE;
  attrs.stencil = EM_TRUE;
  attrs.antialias = EM_FALSE;
  attrs.premultipliedAlpha = EM_FALSE;
  attrs.preserveDrawingBuffer = EM_FALSE;
  attrs.failIfMajorPerformanceCaveat = EM_FALSE;
  context_ = emscripten_webgl_create_context(config_.canvas.c_str(), &attrs);
  // Failure can come back as a negative number. Storing 0 instead keeps the plain tests of
  // context_ in Open and the destructor right, and lets Open be tried again.
  if (context_ <= 0) {
    context_ = 0;
    return false;
  }
  emscripten_webgl_make_context_current(context_);
  return true;
}

std::string WebShell::Open() {
  if (context_) return "";
  OnResize();
  if (!MakeContext()) return "this browser gives no WebGL 2 context";
  Log::Info("canvas {}x{} with WebGL 2 ({})", Screen::width, Screen::height,
            reinterpret_cast<const char*>(glGetString(GL_VERSION)));
  const char* canvas = config_.canvas.c_str();
  emscripten_set_touchstart_callback(canvas, this, EM_TRUE, OnTouch);
  emscripten_set_touchmove_callback(canvas, this, EM_TRUE, OnTouch);
  emscripten_set_touchend_callback(canvas, this, EM_TRUE, OnTouch);
  emscripten_set_touchcancel_callback(canvas, this, EM_TRUE, OnTouch);
  emscripten_set_mousedown_callback(canvas, this, EM_TRUE, OnMouse);
  emscripten_set_mousemove_callback(canvas, this, EM_TRUE, OnMouse);
  emscripten_set_mouseup_callback(canvas, this, EM_TRUE, OnMouse);
  emscripten_set_mouseleave_callback(canvas, this, EM_TRUE, OnMouse);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnKeyEvent);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnKeyEvent);
  emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, OnResizeEvent);
  emscripten_set_visibilitychange_callback(this, EM_FALSE, OnVisibilityEvent);
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, OnBlurEvent);
  emscripten_set_webglcontextlost_callback(canvas, this, EM_FALSE,
                                           reinterpret_cast<em_webgl_context_callback>(OnContextEvent));
  emscripten_set_webglcontextrestored_callback(canvas, this, EM_FALSE,
                                               reinterpret_cast<em_webgl_context_callback>(OnContextEvent));
  RenderDevice::UseOpenGL(true);
  RenderSystem::Install();
  RenderSystem::SkipUnchangedFrames(true);
  Input::Install();
  EmscriptenVisibilityChangeEvent visibility;
  if (emscripten_get_visibility_status(&visibility) == EMSCRIPTEN_RESULT_SUCCESS && visibility.hidden) {
    OnVisibility(true);
  }
  return "";
}

void WebShell::Start(std::function<void(long)> onEnd) {
  onEnd_ = std::move(onEnd);
  running_ = true;
  // 0 marks "no frame yet": the first one runs with 1/60 s, however long loading took.
  lastNow_ = 0.0;
  // 0 frames per second: the browser's animation frames, at the display's rate.
  emscripten_set_main_loop_arg(FrameThunk, this, 0, EM_FALSE);
}

void WebShell::Frame() {
  if (!running_) return;
  if (!detail::ShellShouldContinue(config_.limits, frames_)) {
    running_ = false;
    emscripten_cancel_main_loop();
    detail::ShellFinishRun();
    BetweenFrames::RunPumps();
    if (onEnd_) onEnd_(frames_);
    return;
  }
  // A rotation or the browser's bars can move the insets without a resize.
  if (ReadSafeArea()) OnResize();
  double now = emscripten_get_now();
  double seconds = lastNow_ == 0.0 ? 1.0 / 60.0 : (now - lastNow_) / 1000.0;
  lastNow_ = now;
  if (!contextLost_) {
    // A frame like the last draws nothing, and the canvas keeps showing it.
    // Under the card of a phone held sideways the game waits: its frames
    // go on (the page's status, the held sound) but no time passes.
    float dt = sideways_ ? 0.0f : static_cast<float>(seconds);
    if (config_.limits.frameTime) dt = config_.limits.frameTime(dt);
    Engine::Instance().RunFrame(dt);
    ++frames_;
  }
  UpdateWakeLock();
  BetweenFrames::RunPumps();
}

void WebShell::Halt() {
  if (!running_) return;
  running_ = false;
  emscripten_cancel_main_loop();
  Engine::Instance().SetApplicationPaused(true);
  BetweenFrames::RunPumps();
}

void WebShell::OnVisibility(bool hidden) {
  hidden_ = hidden;
  // The page's frames stop while it is hidden: the next one must not count the gap.
  lastNow_ = 0.0;
  UpdatePause();
}

// A browser's window loses its focus to its own address bar, a dialog or
// another tab of a test, so a blur is no pause of the application (the game
// goes on in menus); a live run waits for the player all the same.
void WebShell::OnBlur() { Engine::Instance().Interrupt(); }

void WebShell::OnContextLost() {
  // A repeated event must not warn or switch devices again.
  if (contextLost_) return;
  Log::Warn("the WebGL context was lost; waiting for the browser to restore it");
  contextLost_ = true;
  // The GL objects went with the context; the next device makes them anew.
  RenderDevice::UseNull();
  UpdatePause();
}

void WebShell::OnContextRestored() {
  if (!contextLost_) return;
  emscripten_webgl_make_context_current(context_);
  if (!RenderDevice::UseOpenGL(true)) {
    Log::Error("the WebGL context came back but cannot be drawn with");
    return;
  }
  Log::Info("the WebGL context is restored");
  contextLost_ = false;
  RenderSystem::Redraw();
  lastNow_ = 0.0;
  UpdatePause();
}

void WebShell::OnResize() {
  double w = 0.0, h = 0.0;
  if (emscripten_get_element_css_size(config_.canvas.c_str(), &w, &h) != EMSCRIPTEN_RESULT_SUCCESS || w < 1.0 ||
      h < 1.0) {
    return;
  }
  float ratio = static_cast<float>(emscripten_get_device_pixel_ratio());
  if (!(ratio > 0.0f)) ratio = 1.0f;
  ratio = std::min(ratio, config_.maxPixelRatio);
  int pw = std::max(1, static_cast<int>(std::lround(w * ratio)));
  int ph = std::max(1, static_cast<int>(std::lround(h * ratio)));
  emscripten_set_canvas_element_size(config_.canvas.c_str(), pw, ph);
  cssWidth_ = w;
  cssHeight_ = h;
  // As the desktop window: wider than a phone, the portrait game between two
  // bars; the notch and the home indicator are kept clear of as the page says.
  ReadSafeArea();
  const float sx = static_cast<float>(pw) / static_cast<float>(w), sy = static_cast<float>(ph) / static_cast<float>(h);
  ApplyPlayArea(pw, ph, ScreenInsets{safeCss_[0] * sy, safeCss_[1] * sx, safeCss_[2] * sy, safeCss_[3] * sx});
  Screen::pixelRatio = ratio;
  Screen::dpi = 160.0f * ratio;  // a CSS pixel is about a phone's density-independent pixel
  // A turned phone took the player's hands off the game.
  const Orientation orientation = pw > ph ? Orientation::Landscape : Orientation::Portrait;
  if (orientation_ != Orientation::Unknown && orientation != orientation_) Engine::Instance().Interrupt();
  orientation_ = orientation;
  // A phone held sideways would show the game as a narrow strip: a card asks
  // for it to be turned, over the game held paused.
  const bool sideways = IsSidewaysPhone(mr_touch_screen() != 0, w, h);
  if (sideways != sideways_) {
    sideways_ = sideways;
    if (sideways) Log::Info("a phone held sideways ({}x{} CSS px): paused until it is turned upright", w, h);
    mr_page_turn_card(sideways ? 1 : 0);
    UpdatePause();
  }
}

// Converts CSS pixels, with y down from the top, to picture pixels with y up from the bottom. With
// a 400 by 300 canvas of 800 by 600 pixels and a picture at left 200, bottom 0, the point (200,
// 100) gives x = 400 - 200 = 200 and y = 600 - 200 = 400.
bool WebShell::OnPointer(int kind, double cssX, double cssY) {
  const float x = static_cast<float>(cssX * Screen::windowWidth / cssWidth_) - static_cast<float>(Screen::left);
  const float y = static_cast<float>(Screen::windowHeight - cssY * Screen::windowHeight / cssHeight_) -
                  static_cast<float>(Screen::bottom);
  const float w = static_cast<float>(Screen::width), h = static_cast<float>(Screen::height);
  // A press on a bar beside the picture is no press; a drag that leaves the picture stays at its edge.
  if (kind == 0 && (x < 0.0f || x > w || y < 0.0f || y > h)) return false;
  Vector2 at(std::clamp(x, 0.0f, w), std::clamp(y, 0.0f, h));
  if (kind == 0) {
    Input::InjectPointerDown(at);
  } else if (kind == 2) {
    Input::InjectPointerUp(at);
  } else {
    Input::InjectPointerMove(at);
  }
  return true;
}

bool WebShell::ReadSafeArea() {
  float css[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  mr_page_safe_area(css);
  bool changed = false;
  for (int i = 0; i < 4; ++i) {
    const float v = std::isfinite(css[i]) ? std::max(css[i], 0.0f) : 0.0f;
    changed = changed || v != safeCss_[i];
    safeCss_[i] = v;
  }
  return changed;
}

// Maps the name a second time; OnKeyEvent has already kept out those that give None.
void WebShell::OnKey(const char* key, bool down) { Input::InjectKey(KeyFromWeb(key), down); }

void WebShell::UpdatePause() {
  bool paused = hidden_ || contextLost_ || sideways_;
  if (paused == reportedPaused_) return;
  reportedPaused_ = paused;
  if (paused) {
    // A finger or button held while the page went away is let go.
    if (touchFinger_ >= 0 || mouseDown_) {
      Vector3 at = Input::mousePosition();
      Input::InjectPointerUp(Vector2(at.x, at.y));
      touchFinger_ = -1;
      mouseDown_ = false;
    }
  }
  // The game saves on pause; with the page hidden there may be no next frame,
  // so what that wrote goes to the browser's storage now.
  Engine::Instance().SetApplicationPaused(paused);
  // Going away lets the lock go at once; coming back, it is asked for at the
  // next frame's end, once the game has said whether its run still wants it
  // (a run that waits paused does not).
  if (paused) UpdateWakeLock();
  if (paused) BetweenFrames::RunPumps();
}

void WebShell::UpdateWakeLock() {
  const bool want = Screen::keepAwake && !hidden_ && !contextLost_ && !Engine::Instance().applicationPaused();
  if (want == wakeLockWanted_) return;
  wakeLockWanted_ = want;
  mr_screen_wake_lock(want ? 1 : 0);
}

}  // namespace engine

namespace engine::WebPage {

// clang-format off
EM_JS(void, mr_page_status, (const char* json), {
  var page = window.morphRunner = window.morphRunner || {};
  page.status = JSON.parse(UTF8ToString(json));
  if (page.onStatus) page.onStatus(page.status);
});
// clang-format on

// clang-format off
EM_JS(void, mr_page_notice, (const char* text), {
  var page = window.morphRunner = window.morphRunner || {};
  if (page.notice) page.notice(UTF8ToString(text)); else console.warn(UTF8ToString(text));
});
// clang-format on

// clang-format off
EM_JS(void, mr_page_failed, (const char* text), {
  var page = window.morphRunner = window.morphRunner || {};
  if (page.failed) page.failed(UTF8ToString(text)); else console.error(UTF8ToString(text));
});
// clang-format on

void SetStatus(const std::string& json) { mr_page_status(json.c_str()); }

void Failed(const std::string& text) { mr_page_failed(text.c_str()); }

void Notice(const std::string& text) { mr_page_notice(text.c_str()); }

}  // namespace engine::WebPage
