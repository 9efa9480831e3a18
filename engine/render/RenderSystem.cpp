#include "engine/render/RenderSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenCapture.h"

namespace engine {

namespace {
struct State {
  bool installed = false;
  long serial = 0;
  UIDrawList ui;
  FrameRenderer renderer;
  RenderFrame frame;  // reused so its vectors keep their capacity
  RenderStats stats;
  bool listed = true;  // the last frame went through the renderers
  struct View {
    Frustum frustum;
    uint32_t cullingMask;
  };
  std::vector<View> views;  // the cameras of the last frame, when it did not
};
State& S() {
  static auto* s = new State();  // renderers and hooks may run during exit
  return *s;
}
}  // namespace

void RenderSystem::Install() {
  State& s = S();
  if (s.installed) return;
  s.installed = true;
  Engine& e = Engine::Instance();
  e.AddHook(FramePhase::Render, [] { DrawFrame(); });
  // A screenshot is of the whole window, bars beside a letterboxed picture included.
  e.AddHook(FramePhase::Capture, [] {
    ScreenCapture::ProcessPending(Screen::windowWidth > 0 ? Screen::windowWidth : Screen::width,
                                  Screen::windowHeight > 0 ? Screen::windowHeight : Screen::height);
  });
  e.resetting.Add([] {
    ScreenCapture::ClearPending();
    S().ui.Clear();
  });
}

bool RenderSystem::installed() { return S().installed; }
UIDrawList& RenderSystem::ui() { return S().ui; }
long RenderSystem::drawSerial() { return S().serial; }
const RenderStats& RenderSystem::lastStats() { return S().stats; }
FrameRenderer& RenderSystem::frameRenderer() { return S().renderer; }

void RenderSystem::DrawFrame() {
  State& s = S();
  RenderDevice& device = RenderDevice::Current();
  const int w = std::max(Screen::width, 1), h = std::max(Screen::height, 1);
  ++s.serial;
  device.BeginFrame(w, h);
  s.renderer.ResetStats(device);

  RenderFrame& frame = s.frame;
  frame.width = w;
  frame.height = h;
  frame.cull = false;  // tested below, where visibility is recorded too
  frame.ui = nullptr;
  frame.light = Light::main() ? Light::main()->state() : LightState();

  const std::vector<Camera*> cameras = Camera::allCameras();
  if (cameras.empty()) {
    CameraState none;
    none.backgroundColor = Color::black();
    device.Clear(none);
  }
  s.listed = device.drawsScene();
  s.views.clear();
  if (!s.listed) {
    // Nothing to draw: what the cameras saw is worked out per renderer, and
    // only for those that are asked.
    for (Camera* cam : cameras) s.views.push_back({Frustum(cam->state().viewProjection()), cam->cullingMask});
    s.renderer.DrawUI(device, s.ui, w, h);
    s.stats = s.renderer.stats();
    return;
  }
  for (Camera* cam : cameras) {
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
    s.renderer.DrawScene(device, frame);
  }
  s.renderer.DrawUI(device, s.ui, w, h);
  s.stats = s.renderer.stats();
}

bool RenderSystem::lastFrameListedScene() { return S().listed; }

bool RenderSystem::LastCamerasSee(const Bounds& worldBounds, int layer) {
  for (const State::View& v : S().views) {
    if ((v.cullingMask & (1u << (layer & 31))) != 0 && v.frustum.Intersects(worldBounds)) return true;
  }
  return false;
}

void RenderSystem::DrawOverlay(const UIDrawList& list) {
  if (list.empty()) return;
  RenderDevice::Current().DrawUI(list, std::max(Screen::width, 1), std::max(Screen::height, 1));
}

}  // namespace engine
