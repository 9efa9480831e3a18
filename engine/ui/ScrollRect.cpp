/*
 * Scrolls by changing the content's anchored position, from pointer drags, from code, and from the
 * glide or spring-back in LateUpdate. UpdateBounds measures view and content in the viewport's
 * space; the edge limits and the normalised position both work from those two boxes. OnDrag places
 * the content relative to what OnBeginDrag saved, and LateUpdate turns the resulting movement into
 * a velocity, which carries the content on once dragging ends. LateUpdate also raises
 * onValueChanged, by comparing with the state it kept from its previous run.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

namespace engine {

namespace {
// Shrinks an overshoot so that it approaches viewSize but never reaches it, keeping the sign: 100
// past the edge of a 1000-unit view gives about 52.
float RubberDelta(float overStretching, float viewSize) {
  return (1.0f - 1.0f / (Mathf::Abs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize *
         Mathf::Sign(overStretching);
}
}  // namespace

// A copy takes the settings and both handles; listeners, velocity, drag state and the remembered
// previous position start afresh.
ScrollRect::ScrollRect(const ScrollRect& other)
    : Component(other),
      horizontal(other.horizontal),
      vertical(other.vertical),
      movementType(other.movementType),
      elasticity(other.elasticity),
      inertia(other.inertia),
      decelerationRate(other.decelerationRate),
      content_(other.content_),
      viewport_(other.viewport_) {}

RectTransform* ScrollRect::viewport() const {
  if (RectTransform* v = viewport_.get()) return v;
  return gameObject() ? GetComponent<RectTransform>() : nullptr;
}

void ScrollRect::UpdateBounds(Bounds& view, Bounds& content) const {
  RectTransform* vp = viewport();
  RectTransform* c = content_.get();
  // Without a viewport or content both boxes stay zero, and the normalised position then reads 0.
  view = {};
  content = {};
  if (vp == nullptr || c == nullptr) return;
  Rect vr = vp->rect();
  view = {vr.min(), vr.max()};
  Vector3 corners[4];
  c->GetWorldCorners(corners);
  Transform* vt = vp->transform();
  Vector2 mn(Mathf::Infinity, Mathf::Infinity), mx(-Mathf::Infinity, -Mathf::Infinity);
  for (const Vector3& w : corners) {
    Vector2 p(vt->InverseTransformPoint(w));
    mn = Vector2::Min(mn, p);
    mx = Vector2::Max(mx, p);
  }
  // Content smaller than the view counts as view-sized, placed by its pivot.
  Vector2 size = mx - mn;
  Vector2 centre = (mn + mx) * 0.5f;
  Vector2 pivot = c->pivot();
  for (int a = 0; a < 2; ++a) {
    float excess = view.size()[a] - size[a];
    if (excess > 0.0f) {
      // With a view of 0 to 100 and content from 40 to 100 whose pivot is 1, the excess is 40 and
      // the centre moves from 70 to 50. The padded box is 0 to 100, so short content resting at
      // its pivot's side needs no correction.
      centre[a] -= excess * (pivot[a] - 0.5f);
      size[a] = view.size()[a];
    }
  }
  content = {centre - size * 0.5f, centre + size * 0.5f};
}

Vector2 ScrollRect::CalculateOffset(const Bounds& view, const Bounds& content, Vector2 delta) const {
  Vector2 offset;
  if (movementType == MovementType::Unrestricted) return offset;
  Vector2 mn = content.min + delta, mx = content.max + delta;
  bool axes[2] = {horizontal, vertical};
  for (int a = 0; a < 2; ++a) {
    if (!axes[a]) continue;
    // UpdateBounds made the content at least view-sized, so a gap can open on one side only. View
    // 0 to 100, content -50 to 150 and a delta of 60 put the minimum at 10, giving an offset of
    // -10.
    if (mn[a] > view.min[a]) offset[a] = view.min[a] - mn[a];
    else if (mx[a] < view.max[a]) offset[a] = view.max[a] - mx[a];
  }
  return offset;
}

float ScrollRect::NormalizedPosition(int axis) const {
  Bounds view, content;
  UpdateBounds(view, content);
  float hidden = content.size()[axis] - view.size()[axis];
  // Nothing is hidden, so there is no range to divide by; the answer is one end or the other.
  if (hidden <= 1e-4f) return view.min[axis] > content.min[axis] ? 1.0f : 0.0f;
  return (view.min[axis] - content.min[axis]) / hidden;
}

void ScrollRect::SetNormalizedPosition(float value, int axis) {
  RectTransform* c = content_.get();
  if (c == nullptr) return;
  Bounds view, content;
  UpdateBounds(view, content);
  float hidden = content.size()[axis] - view.size()[axis];
  // With a view from 0 to 100 and content 300 long, 200 is hidden, and a value of 0.25 puts the
  // content's minimum at -50. The value is not clamped.
  float wantMin = view.min[axis] - value * hidden;
  // Viewport units; the content is the viewport's child, so they are its parent's too.
  float move = wantMin - content.min[axis];
  // Cleared before the early return, so a glide stops even when the content is already in place.
  velocity_[axis] = 0.0f;
  if (Mathf::Abs(move) < 1e-5f) return;
  Vector2 ap = c->anchoredPosition();
  ap[axis] += move;
  c->SetAnchoredPosition(ap);
}

float ScrollRect::horizontalNormalizedPosition() const { return NormalizedPosition(0); }
float ScrollRect::verticalNormalizedPosition() const { return NormalizedPosition(1); }
void ScrollRect::SetHorizontalNormalizedPosition(float value) { SetNormalizedPosition(value, 0); }
void ScrollRect::SetVerticalNormalizedPosition(float value) { SetNormalizedPosition(value, 1); }
void ScrollRect::SetNormalizedPosition(Vector2 value) {
  SetNormalizedPosition(value.x, 0);
  SetNormalizedPosition(value.y, 1);
}

// An axis that is switched off keeps its current position. The content must be set; both callers
// check it first.
void ScrollRect::SetContentPosition(Vector2 position) {
  RectTransform* c = content_.get();
  Vector2 ap = c->anchoredPosition();
  if (!horizontal) position.x = ap.x;
  if (!vertical) position.y = ap.y;
  if (position != ap) c->SetAnchoredPosition(position);
}

void ScrollRect::OnInitializePotentialDrag(const PointerEventData&) { velocity_ = Vector2::zero(); }

void ScrollRect::OnBeginDrag(const PointerEventData& e) {
  RectTransform* vp = viewport();
  if (content_.get() == nullptr || vp == nullptr) return;
  // From the press, so the content stays under the finger through the drag threshold.
  pointerStart_ = vp->ScreenToLocal(e.pressPosition);
  contentStart_ = content_->anchoredPosition();
  dragging_ = true;
}

void ScrollRect::OnDrag(const PointerEventData& e) {
  RectTransform* vp = viewport();
  RectTransform* c = content_.get();
  if (!dragging_ || c == nullptr || vp == nullptr) return;
  Vector2 position = contentStart_ + (vp->ScreenToLocal(e.position) - pointerStart_);
  Bounds view, content;
  UpdateBounds(view, content);
  // The boxes show the content where it is now, so the delta is taken from its current anchored
  // position, not from the drag's start.
  Vector2 offset = CalculateOffset(view, content, position - c->anchoredPosition());
  position += offset;
  if (movementType == MovementType::Elastic) {
    for (int a = 0; a < 2; ++a) {
      // The offset has already pulled the position back to the edge; this lets a reduced part of
      // the overshoot through again.
      if (offset[a] != 0.0f) position[a] -= RubberDelta(offset[a], view.size()[a]);
    }
  }
  SetContentPosition(position);
}

void ScrollRect::OnEndDrag(const PointerEventData&) { dragging_ = false; }

void ScrollRect::OnDisable() {
  dragging_ = false;
  velocity_ = Vector2::zero();
}

void ScrollRect::LateUpdate() {
  RectTransform* c = content_.get();
  if (c == nullptr) return;
  float dt = Time::unscaledDeltaTime;
  Bounds view, content;
  UpdateBounds(view, content);
  Vector2 offset = CalculateOffset(view, content, Vector2::zero());
  if (!dragging_ && dt > 0.0f && (offset != Vector2::zero() || velocity_ != Vector2::zero())) {
    Vector2 position = c->anchoredPosition();
    for (int a = 0; a < 2; ++a) {
      if (movementType == MovementType::Elastic && offset[a] != 0.0f) {
        float speed = velocity_[a];
        // The target is the position at which the edge meets the view. SmoothDamp updates speed,
        // which is stored so the spring carries on next frame.
        position[a] = Mathf::SmoothDamp(position[a], position[a] + offset[a], speed, elasticity, dt);
        if (Mathf::Abs(speed) < 1.0f) speed = 0.0f;
        velocity_[a] = speed;
      } else if (inertia) {
        // Raising the rate to dt makes the slowdown independent of frame rate: at 0.135, a speed
        // of 1000 drops to 135 after one second.
        velocity_[a] *= std::pow(decelerationRate, dt);
        if (Mathf::Abs(velocity_[a]) < 1.0f) velocity_[a] = 0.0f;
        position[a] += velocity_[a] * dt;
      } else {
        velocity_[a] = 0.0f;
      }
    }
    if (movementType == MovementType::Clamped) {
      position += CalculateOffset(view, content, position - c->anchoredPosition());
    }
    SetContentPosition(position);
    UpdateBounds(view, content);
  }
  Vector2 now = c->anchoredPosition();
  if (dragging_ && inertia && dt > 0.0f && hasPrev_) {
    Vector2 v = (now - prevPosition_) / dt;
    // Blends towards the measured speed, by a sixth at 60 frames per second, so one jerky frame
    // does not set the fling and holding still lets it fade.
    velocity_ = Vector2::Lerp(velocity_, v, dt * 10.0f);
  }
  if (!hasPrev_ || now != prevPosition_ || !(view == prevView_) || !(content == prevContent_)) {
    // The first run only records the state, without raising the event.
    if (hasPrev_) onValueChanged.Invoke(normalizedPosition());
    hasPrev_ = true;
    prevPosition_ = now;
    prevView_ = view;
    prevContent_ = content;
  }
}

}  // namespace engine
