#pragma once
// Draws the live scenes each frame through the current RenderDevice.
// FramePhase::Render: every camera (in depth order) draws the enabled
// renderers in its view, and marks them seen; then the UI draw list goes on
// top. With a device that draws no scene, only the cameras' views are kept. FramePhase::Capture: pending screenshots are written.
// Install() adds the hooks once; cameras and renderers call it when enabled,
// shells may call it up front.
#include "engine/render/FrameRenderer.h"
#include "engine/render/UIDrawList.h"

namespace engine {

class RenderSystem {
 public:
  static void Install();
  static bool installed();

  // The UI pass. Not cleared by the render system: see UIDrawList.h.
  static UIDrawList& ui();
  // Draws a list over everything now (FramePhase::Overlay hooks: ads).
  static void DrawOverlay(const UIDrawList& list);

  // What the Render hook does; for tools and benchmarks that run no engine frame.
  static void DrawFrame();
  // Grows by one per drawn frame; renderers seen in the last one are visible.
  static long drawSerial();
  // Whether a camera of the last drawn frame sees these bounds on that layer.
  // Only kept for a frame drawn with a device that draws no scene: such a
  // frame lists no renderers, they ask here when someone asks them.
  static bool LastCamerasSee(const Bounds& worldBounds, int layer);
  // The last drawn frame went through the scene's renderers one by one.
  static bool lastFrameListedScene();
  static const RenderStats& lastStats();

  // The shared renderer state, for tests that drive FrameRenderer directly.
  static FrameRenderer& frameRenderer();
};

}  // namespace engine
