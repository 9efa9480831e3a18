#include "engine/render/RenderSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/FrameSignature.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenCapture.h"

#include <limits>

namespace engine {

namespace {
struct State {
  bool installed = false;
  long serial = 0;
  UIDrawList ui;
  UIDrawList overlay;  // what the Overlay phase asked for this frame
  FrameRenderer renderer;
  std::vector<RenderFrame> views;  // one per camera; reused so their vectors keep their capacity
  bool anyCamera = false;
  RenderStats stats;
  bool listed = true;  // the last frame went through the renderers
  struct View {
    Frustum frustum;
    uint32_t cullingMask;
  };
  std::vector<View> seen;  // the cameras of the last frame, when it did not
  bool skipUnchanged = false;
  bool drawn = true;   // the last frame reached the device
  bool redraw = true;  // the screen lost what was drawn (or nothing was yet)
  uint64_t drawnView = 0;
  uint64_t drawnContent = 0;
  bool contentKnown = false;  // drawnContent was worked out for the last drawn frame
  double drawnAt = 0.0;       // unscaled time
  float idleRate = 0.0f;      // frames per second; 0: no limit
};
State& S() {
  static auto* s = new State();  // renderers and hooks may run during exit
  return *s;
}

// Where the frame is seen from: the screen, the cameras and the light.
uint64_t ViewSignature(const State& s, int w, int h) {
  FrameSignature sig;
  sig.AddInt(w);
  sig.AddInt(h);
  sig.AddInt(Screen::left);
  sig.AddInt(Screen::bottom);
  sig.AddInt(Screen::windowWidth);
  sig.AddInt(Screen::windowHeight);
  sig.AddInt(s.anyCamera ? static_cast<int64_t>(s.views.size()) : -1);
  for (const RenderFrame& view : s.views) sig.AddView(view);
  return sig.value();
}

// What it shows: the scene's items and particles, the UI and the overlays.
uint64_t ContentSignature(const State& s) {
  FrameSignature sig;
  for (const RenderFrame& view : s.views) sig.AddContent(view);
  sig.Add(s.ui);
  sig.Add(s.overlay);
  return sig.value();
}
}  // namespace

void RenderSystem::Install() {
  State& s = S();
  if (s.installed) return;
  s.installed = true;
  Engine& e = Engine::Instance();
  // The scene is listed in Render and drawn at the end of Overlay, once the
  // overlays are known too: only then can a frame like the last be left undrawn.
  e.AddHook(FramePhase::Render, [] {
    Gather();
    S().overlay.Clear();
  });
  e.AddHook(
      FramePhase::Overlay, [] { Present(); }, std::numeric_limits<int>::max());
  // A screenshot is of the whole window, bars beside a letterboxed picture included.
  e.AddHook(FramePhase::Capture, [] {
    ScreenCapture::ProcessPending(Screen::windowWidth > 0 ? Screen::windowWidth : Screen::width,
                                  Screen::windowHeight > 0 ? Screen::windowHeight : Screen::height);
  });
  e.resetting.Add([] {
    ScreenCapture::ClearPending();
    S().ui.Clear();
    S().overlay.Clear();
    S().redraw = true;
  });
}

bool RenderSystem::installed() { return S().installed; }
UIDrawList& RenderSystem::ui() { return S().ui; }
long RenderSystem::drawSerial() { return S().serial; }
const RenderStats& RenderSystem::lastStats() { return S().stats; }
FrameRenderer& RenderSystem::frameRenderer() { return S().renderer; }

void RenderSystem::DrawFrame() {
  Gather();
  S().overlay.Clear();
  Submit();
}

void RenderSystem::Gather() {
  State& s = S();
  RenderDevice& device = RenderDevice::Current();
  const int w = std::max(Screen::width, 1), h = std::max(Screen::height, 1);
  ++s.serial;
  const std::vector<Camera*> cameras = Camera::allCameras();
  s.anyCamera = !cameras.empty();
  s.listed = device.drawsScene();
  s.seen.clear();
  if (!s.listed) {
    // Nothing to draw: what the cameras saw is worked out per renderer, and
    // only for those that are asked.
    s.views.clear();
    for (Camera* cam : cameras) s.seen.push_back({Frustum(cam->state().viewProjection()), cam->cullingMask});
    return;
  }
  if (s.views.size() < cameras.size()) s.views.resize(cameras.size());
  s.views.resize(cameras.size());
  const LightState light = Light::main() ? Light::main()->state() : LightState();
  for (size_t i = 0; i < cameras.size(); ++i) {
    Camera* cam = cameras[i];
    RenderFrame& frame = s.views[i];
    frame.width = w;
    frame.height = h;
    frame.cull = false;  // tested below, where visibility is recorded too
    frame.ui = nullptr;
    frame.light = light;
    frame.camera = cam->state();
    frame.items.clear();
    frame.particles.clear();
    const Frustum frustum(frame.camera.viewProjection());
    for (Renderer* r : Renderer::All()) {
      const GameObject* go = r->gameObject();
      if (!go || (cam->cullingMask & (1u << (go->layer() & 31))) == 0) continue;
      if (!frustum.Intersects(r->bounds())) continue;
      r->MarkSeen(s.serial);
      r->Submit(frame);
    }
  }
}

void RenderSystem::Present() {
  State& s = S();
  const int w = std::max(Screen::width, 1), h = std::max(Screen::height, 1);
  if (s.skipUnchanged && s.listed) {
    // A screenshot reads the frame back, so that frame is always drawn.
    const bool must = s.redraw || ScreenCapture::pendingCount() > 0;
    const bool early = s.idleRate > 0.0f && Time::unscaledTime - s.drawnAt < 1.0 / s.idleRate - 1e-4;
    // While the camera moves (a running level) every frame is drawn, and what
    // it sees need not be gone through.
    const uint64_t view = ViewSignature(s, w, h);
    const bool sameView = view == s.drawnView;
    const uint64_t content = sameView ? ContentSignature(s) : 0;
    if (!must && ((sameView && s.contentKnown && content == s.drawnContent) || early)) {
      s.drawn = false;
      return;
    }
    s.drawnView = view;
    s.drawnContent = content;
    s.contentKnown = sameView;
  }
  s.redraw = false;
  s.drawnAt = Time::unscaledTime;
  Submit();
}

void RenderSystem::Submit() {
  State& s = S();
  RenderDevice& device = RenderDevice::Current();
  const int w = std::max(Screen::width, 1), h = std::max(Screen::height, 1);
  device.BeginFrame(w, h);
  s.renderer.ResetStats(device);
  if (!s.anyCamera) {
    CameraState none;
    none.backgroundColor = Color::black();
    device.Clear(none);
  }
  if (s.listed) {
    for (const RenderFrame& view : s.views) s.renderer.DrawScene(device, view);
  }
  s.renderer.DrawUI(device, s.ui, w, h);
  s.renderer.DrawUI(device, s.overlay, w, h);
  s.stats = s.renderer.stats();
  s.drawn = true;
}

void RenderSystem::SkipUnchangedFrames(bool skip) {
  S().skipUnchanged = skip;
  S().redraw = true;
}

void RenderSystem::LimitIdleFrameRate(float framesPerSecond) { S().idleRate = std::max(framesPerSecond, 0.0f); }

float RenderSystem::idleFrameRate() { return S().idleRate; }

void RenderSystem::Redraw() { S().redraw = true; }

bool RenderSystem::frameDrawn() { return S().drawn; }

bool RenderSystem::lastFrameListedScene() { return S().listed; }

bool RenderSystem::LastCamerasSee(const Bounds& worldBounds, int layer) {
  for (const State::View& v : S().seen) {
    if ((v.cullingMask & (1u << (layer & 31))) != 0 && v.frustum.Intersects(worldBounds)) return true;
  }
  return false;
}

void RenderSystem::DrawOverlay(const UIDrawList& list) {
  if (list.empty()) return;
  if (Engine::Instance().inFrame()) {
    S().overlay.Append(list);
    return;
  }
  RenderDevice::Current().DrawUI(list, std::max(Screen::width, 1), std::max(Screen::height, 1));
}

}  // namespace engine
