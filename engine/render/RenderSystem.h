#pragma once
// Draws the live scenes each frame through the current RenderDevice.
// FramePhase::Render: every camera (in depth order) draws the enabled
// renderers in its view, and marks them seen; then the UI draw list goes on
// top. FramePhase::Capture: pending screenshots are written.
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
  static const RenderStats& lastStats();

  // The shared renderer state, for tests that drive FrameRenderer directly.
  static FrameRenderer& frameRenderer();
};

}  // namespace engine
