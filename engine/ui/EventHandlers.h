#pragma once
// Pointer events and the interfaces components implement to receive them.
// The event system sends an event to the topmost raycast target under the
// pointer, or, when that object has no enabled component for the event, to
// the nearest parent that has one; all of that object's enabled handlers get it.
#include "engine/core/Handle.h"
#include "engine/math/Vector2.h"

namespace engine {

class GameObject;

struct PointerEventData {
  Vector2 position;       // screen pixels, y up
  Vector2 delta;          // since the last event
  Vector2 pressPosition;  // where the pointer went down
  bool dragging = false;
  bool eligibleForClick = false;
  int clickCount = 0;
  double clickTime = 0.0;              // unscaled seconds
  Handle<GameObject> pointerEnter;     // what the pointer is over
  Handle<GameObject> pointerPress;     // what took the press (down handler or, failing that, click handler)
  Handle<GameObject> rawPointerPress;  // what was hit by the press
  Handle<GameObject> pointerDrag;      // what takes the drag
};

struct IPointerDownHandler {
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEventData& e) = 0;
};
// Sent to the object that took the press, wherever the pointer is now.
struct IPointerUpHandler {
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEventData& e) = 0;
};
// A press and a release on the same object, with no drag taken in between.
struct IPointerClickHandler {
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEventData& e) = 0;
};
struct IPointerEnterHandler {
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(const PointerEventData& e) = 0;
};
struct IPointerExitHandler {
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(const PointerEventData& e) = 0;
};
// At the press, to whatever would take a drag (a scroll view stops its fling).
struct IInitializePotentialDragHandler {
  virtual ~IInitializePotentialDragHandler() = default;
  virtual void OnInitializePotentialDrag(const PointerEventData& e) = 0;
};
// A drag begins once the pointer has moved `EventSystem::pixelDragThreshold`
// from the press; the press then stops counting as a click.
struct IBeginDragHandler {
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(const PointerEventData& e) = 0;
};
struct IDragHandler {
  virtual ~IDragHandler() = default;
  virtual void OnDrag(const PointerEventData& e) = 0;
};
struct IEndDragHandler {
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(const PointerEventData& e) = 0;
};

}  // namespace engine
