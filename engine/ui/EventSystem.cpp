/*
 * Keeps the state of one pointer and turns input events into calls on component handlers. Process
 * refreshes the UI, records the position, finds the object hit and passes it to Press, Move or
 * Release, which share that state. HandlerObject picks a receiver by climbing the parents, and
 * Execute calls its handlers. Since a handler may destroy objects, the state holds handles, which
 * are read again after calls.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

#include <vector>

namespace engine {

namespace {

struct State {
  PointerEventData data;
  // True from the end of Press until the end of Release; an up event that finds it false is
  // ignored.
  bool held = false;
};

State& S() {
  static State s;
  return s;
}

// The nearest object, from `o` up, with an enabled component of kind H.
template <class H>
GameObject* HandlerObject(GameObject* o) {
  for (; o != nullptr; o = o->parentObject()) {
    for (const auto& c : o->components()) {
      if (c->isActiveAndEnabled() && dynamic_cast<H*>(c.get()) != nullptr) return o;
    }
  }
  return nullptr;
}

// Calls every enabled handler of kind H on `o`. Handlers may add, remove or
// switch components meanwhile, so each is looked at again before its call.
template <class H, class F>
void Execute(GameObject* o, F&& call) {
  if (o == nullptr) return;
  std::vector<HandleBase> targets;
  for (const auto& c : o->components()) {
    if (c->isActiveAndEnabled() && dynamic_cast<H*>(c.get()) != nullptr) targets.emplace_back(c.get());
  }
  for (HandleBase& h : targets) {
    auto* c = static_cast<Component*>(h.GetObject());
    if (c != nullptr && c->isActiveAndEnabled()) call(dynamic_cast<H*>(c));
  }
}

template <class H, class F>
GameObject* ExecuteHierarchy(GameObject* o, F&& call) {
  GameObject* target = HandlerObject<H>(o);
  Execute<H>(target, call);
  return target;
}

GameObject* RaycastObject(Vector2 p) {
  Graphic* g = EventSystem::Raycast(p);
  return g ? g->gameObject() : nullptr;
}

bool IsAncestorOrSelf(const GameObject* a, const GameObject* o) {
  for (; o != nullptr; o = o->parentObject()) {
    if (o == a) return true;
  }
  return false;
}

void UpdateEnter(GameObject* hit) {
  PointerEventData& p = S().data;
  GameObject* old = p.pointerEnter.get();
  if (old == hit) return;
  // Exit up to the first ancestor shared with the new object, enter from the new one up to it.
  GameObject* common = nullptr;
  // Moving from A/B/C to A/D makes A the common ancestor: C and B get exits, D gets an enter, and
  // A hears nothing. A null hit shares no ancestor, so the exits go all the way up to the root.
  for (GameObject* o = old; o != nullptr && common == nullptr; o = o->parentObject()) {
    if (IsAncestorOrSelf(o, hit)) common = o;
  }
  // Exit handlers may destroy the new object; it then reads back as null and nothing is entered.
  HandleBase newHit(hit);
  for (GameObject* o = old; o != nullptr && o != common; o = o->parentObject()) {
    Execute<IPointerExitHandler>(o, [&](IPointerExitHandler* h) { h->OnPointerExit(p); });
  }
  hit = static_cast<GameObject*>(newHit.GetObject());
  // Set between the two loops, so exit handlers still see the old object here and enter handlers
  // see the new one.
  p.pointerEnter = hit;
  for (GameObject* o = hit; o != nullptr && o != common; o = o->parentObject()) {
    Execute<IPointerEnterHandler>(o, [&](IPointerEnterHandler* h) { h->OnPointerEnter(p); });
  }
}

void Release(GameObject* hit) {
  State& s = S();
  PointerEventData& p = s.data;
  HandleBase hitHandle(hit);
  GameObject* press = p.pointerPress.get();
  Execute<IPointerUpHandler>(press, [&](IPointerUpHandler* h) { h->OnPointerUp(p); });
  hit = static_cast<GameObject*>(hitHandle.GetObject());
  // Looked up after the up handlers ran, as they may have switched the click handler off. The
  // click needs the same object as the press: if a child took the down and only its parent handles
  // clicks, none is sent.
  GameObject* clickTarget = HandlerObject<IPointerClickHandler>(hit);
  press = p.pointerPress.get();
  if (press != nullptr && press == clickTarget && p.eligibleForClick) {
    Execute<IPointerClickHandler>(press, [&](IPointerClickHandler* h) { h->OnPointerClick(p); });
  }
  if (p.dragging) {
    Execute<IEndDragHandler>(p.pointerDrag.get(), [&](IEndDragHandler* h) { h->OnEndDrag(p); });
  }
  p.eligibleForClick = false;
  p.dragging = false;
  p.pointerPress.Reset();
  p.rawPointerPress.Reset();
  p.pointerDrag.Reset();
  s.held = false;
}

void Press(GameObject* hit) {
  State& s = S();
  PointerEventData& p = s.data;
  if (s.held) {
    // A press without a release before it (a lost event): end that one, no click.
    p.eligibleForClick = false;
    Release(hit);
  }
  HandleBase hitHandle(hit);
  GameObject* lastPress = p.pointerPress.get();
  p.pressPosition = p.position;
  p.delta = Vector2::zero();
  p.eligibleForClick = true;
  p.dragging = false;
  p.rawPointerPress = hit;
  UpdateEnter(hit);
  hit = static_cast<GameObject*>(hitHandle.GetObject());
  GameObject* pressed =
      ExecuteHierarchy<IPointerDownHandler>(hit, [&](IPointerDownHandler* h) { h->OnPointerDown(p); });
  hit = static_cast<GameObject*>(hitHandle.GetObject());
  // An object with only a click handler can still take the press, which Release needs in order to
  // match the click.
  if (pressed == nullptr) pressed = HandlerObject<IPointerClickHandler>(hit);
  double now = Time::unscaledTime;
  p.clickCount = (pressed != nullptr && pressed == lastPress && now - p.clickTime < 0.3) ? p.clickCount + 1 : 1;
  p.clickTime = now;
  p.pointerPress = pressed;
  // Looked up apart from the press: a button inside a scroll view can take the press while the
  // view takes the drag.
  p.pointerDrag = HandlerObject<IDragHandler>(hit);
  Execute<IInitializePotentialDragHandler>(
      p.pointerDrag.get(), [&](IInitializePotentialDragHandler* h) { h->OnInitializePotentialDrag(p); });
  s.held = true;
}

void Move(GameObject* hit) {
  State& s = S();
  PointerEventData& p = s.data;
  UpdateEnter(hit);
  if (!s.held || !p.pointerDrag) return;
  if (!p.dragging) {
    float t = EventSystem::pixelDragThreshold;
    // Squared lengths avoid a square root: at threshold 10, a move of (6, 8) gives 100, which is
    // not below 100, so the drag begins.
    if ((p.position - p.pressPosition).sqrMagnitude() < t * t) return;
    p.dragging = true;
    Execute<IBeginDragHandler>(p.pointerDrag.get(), [&](IBeginDragHandler* h) { h->OnBeginDrag(p); });
    // The drag takes the gesture over: what took the press lets go, no click.
    if (p.pointerPress.get() != p.pointerDrag.get()) {
      Execute<IPointerUpHandler>(p.pointerPress.get(), [&](IPointerUpHandler* h) { h->OnPointerUp(p); });
      p.eligibleForClick = false;
      // It has been sent its up, so Release must not find it and send another.
      p.pointerPress.Reset();
      p.rawPointerPress.Reset();
    }
  }
  Execute<IDragHandler>(p.pointerDrag.get(), [&](IDragHandler* h) { h->OnDrag(p); });
}

}  // namespace

const PointerEventData& EventSystem::pointer() { return S().data; }

Graphic* EventSystem::Raycast(Vector2 screen) {
  const auto& canvases = UISystem::canvases();
  // Walked from the end, so a canvas later in the list wins over earlier ones.
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    if (Graphic* g = (*it)->Raycast(screen)) return g;
  }
  return nullptr;
}

bool EventSystem::IsPointerOverUI() {
  UISystem::Refresh();
  Vector3 m = Input::mousePosition();
  return Raycast(Vector2(m.x, m.y)) != nullptr;
}

Vector2 EventSystem::ScreenPositionOf(const RectTransform* rt) {
  if (rt == nullptr) return Vector2::zero();
  Rect r = rt->rect();
  Vector3 c = rt->transform()->localToWorldMatrix().MultiplyPoint3x4(Vector3(r.center().x, r.center().y, 0.0f));
  return {c.x, c.y};
}

void EventSystem::Process() {
  const std::vector<PointerEvent>& events = Input::frameEvents();
  for (size_t i = 0; i < events.size(); ++i) {
    // The copy and the index stay valid if a handler makes the list grow; the size is read again
    // on each turn.
    PointerEvent e = events[i];
    UISystem::Refresh();  // earlier events' handlers may have changed the UI
    PointerEventData& p = S().data;
    p.delta = e.position - p.position;
    p.position = e.position;
    GameObject* hit = RaycastObject(e.position);
    switch (e.kind) {
      case PointerEvent::Kind::Down: Press(hit); break;
      case PointerEvent::Kind::Move: Move(hit); break;
      case PointerEvent::Kind::Up:
        if (S().held) {
          // A release away from the last position counts as a move first, so a drag can begin or
          // get its last step.
          if (p.delta != Vector2::zero()) Move(hit);
          Release(static_cast<GameObject*>(HandleBase(hit).GetObject()));
        }
        break;
    }
  }
}

// Forgets press, drag and hover without sending up, end-drag or exit events.
void EventSystem::Clear() { S() = State{}; }

}  // namespace engine
