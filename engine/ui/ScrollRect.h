#pragma once
// A scroll view: `content` moves inside `viewport` (its own rectangle unless
// set; give the viewport a RectMask2D to clip). Drags move the content; with
// inertia it keeps gliding after release, slowing by `decelerationRate` per
// second. Clamped keeps the content covering the viewport; Elastic lets it
// overshoot and springs back.
//
// The normalised position runs from 0 (content's left or bottom edge at the
// viewport's) to 1 (its right or top edge at the viewport's). Setting it from
// code stops any glide: an explicit position wins over the fling.
// Scroll views run on unscaled time, so they work in a paused game.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/ui/EventHandlers.h"

namespace engine {

class RectTransform;

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
 public:
  enum class MovementType { Unrestricted, Elastic, Clamped };

  ScrollRect() = default;
  ScrollRect(const ScrollRect& other);

  RectTransform* content() const { return content_.get(); }
  void SetContent(RectTransform* content) { content_ = content; }
  RectTransform* viewport() const;
  void SetViewport(RectTransform* viewport) { viewport_ = viewport; }

  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Clamped;
  float elasticity = 0.1f;  // seconds to spring back (Elastic)
  bool inertia = true;
  float decelerationRate = 0.135f;

  // Raised with the normalised position whenever the content moved.
  Event<Vector2> onValueChanged;

  float horizontalNormalizedPosition() const;
  void SetHorizontalNormalizedPosition(float value);
  float verticalNormalizedPosition() const;
  void SetVerticalNormalizedPosition(float value);
  Vector2 normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
  void SetNormalizedPosition(Vector2 value);

  Vector2 velocity() const { return velocity_; }
  void SetVelocity(Vector2 v) { velocity_ = v; }
  void StopMovement() { velocity_ = Vector2::zero(); }
  bool dragging() const { return dragging_; }

  void OnInitializePotentialDrag(const PointerEventData& e) override;
  void OnBeginDrag(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;
  void OnEndDrag(const PointerEventData& e) override;
  void LateUpdate() override;
  void OnDisable() override;

 private:
  struct Bounds {
    Vector2 min, max;
    Vector2 size() const { return max - min; }
    bool operator==(const Bounds&) const = default;
  };
  // Content and viewport in the viewport's space.
  void UpdateBounds(Bounds& view, Bounds& content) const;
  float NormalizedPosition(int axis) const;
  void SetNormalizedPosition(float value, int axis);
  // How far the content must move to cover the viewport after moving by delta.
  Vector2 CalculateOffset(const Bounds& view, const Bounds& content, Vector2 delta) const;
  void SetContentPosition(Vector2 position);

  Handle<RectTransform> content_;
  Handle<RectTransform> viewport_;
  Vector2 velocity_;
  bool dragging_ = false;
  Vector2 pointerStart_;
  Vector2 contentStart_;
  bool hasPrev_ = false;
  Vector2 prevPosition_;
  Bounds prevView_, prevContent_;
};

}  // namespace engine
