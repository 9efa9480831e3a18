#pragma once
// Turns the frame's pointer events (engine/input) into UI events, at the
// frame's UI-events phase, before any Update. Only active objects with
// enabled components receive anything; what lies under a canvas group that
// does not block raycasts, or outside a mask, cannot be hit.
//
// Tests and the autoplayer tap a button through the same path as a finger:
//   Input::InjectTap(EventSystem::ScreenPositionOf(button->rectTransform()));
#include "engine/math/Vector2.h"
#include "engine/ui/EventHandlers.h"

namespace engine {

class Graphic;
class RectTransform;

class EventSystem {
 public:
  // Pixels the pointer must move from the press before a drag begins.
  static inline float pixelDragThreshold = 10.0f;

  // Whether the pointer is over a raycast target of any canvas.
  static bool IsPointerOverUI();
  // The topmost raycast target at a screen point, or null.
  static Graphic* Raycast(Vector2 screen);
  // The centre of an element in screen pixels.
  static Vector2 ScreenPositionOf(const RectTransform* rt);

  // The current (or last) pointer's state.
  static const PointerEventData& pointer();

  // Handles the frame's events; the engine calls it.
  static void Process();
  static void Clear();
};

}  // namespace engine
