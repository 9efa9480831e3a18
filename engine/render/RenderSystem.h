#pragma once
// Draws the live scenes each frame through the current RenderDevice.
// FramePhase::Render: every camera (in depth order) lists the enabled
// renderers in its view, and marks them seen. At the end of FramePhase::Overlay
// the lists are drawn, the UI draw list and the overlays on top. With a device
// that draws no scene, only the cameras' views are kept. FramePhase::Capture:
// pending screenshots are written.
//
// Shells that show frames on a screen turn on SkipUnchangedFrames: a frame
// that would draw what the last drawn one did is not drawn at all (a still
// menu, a paused game), and frameDrawn() tells the shell there is nothing new
// to show. The game's frame itself runs as ever.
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
  // Draws a list over everything in this frame (FramePhase::Overlay hooks:
  // ads); outside a frame, now.
  static void DrawOverlay(const UIDrawList& list);

  // Lists and draws the scene and the UI now; for tools and benchmarks that
  // run no engine frame.
  static void DrawFrame();

  static void SkipUnchangedFrames(bool skip);
  // While the screen shows only small idle animations (a menu waiting for the
  // player) its changes may be drawn less often: at most this many frames a
  // second (0, the default: every change). With SkipUnchangedFrames only.
  static void LimitIdleFrameRate(float framesPerSecond);
  static float idleFrameRate();
  // The next frame is drawn whatever it shows (the window was uncovered, the
  // context came back).
  static void Redraw();
  // Whether the last frame reached the device; false: the screen still shows
  // the one before, and the shell has nothing to present.
  static bool frameDrawn();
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

 private:
  static void Gather();
  static void Present();
  static void Submit();
};

}  // namespace engine
