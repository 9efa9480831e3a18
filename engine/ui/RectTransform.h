#pragma once
// The rectangle of a UI element, kept beside its Transform.
//
// Anchors are fractions of the parent's rectangle; the pivot is a fraction of
// this one. With both anchors at one point the element has size `sizeDelta`
// and its pivot sits `anchoredPosition` away from that point; with anchors
// apart the element stretches and `sizeDelta` is what it adds to the span.
// Units are canvas units (1080 x 1920 reference pixels on the game's canvas).
//
// The layout writes the Transform's local position so that a UI element's
// world position is its pivot in screen pixels (the canvas root carries the
// scale). Writing the Transform directly (a tween, game code) moves the
// element too: the anchored position follows the Transform. Scale and
// rotation of the Transform are drawn as they are.
//
// GameObjects under a canvas without a RectTransform are not UI: the canvas
// leaves them and their children alone (3D models shown in a panel).
#include "engine/core/Component.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/ui/UITypes.h"

#include <string>

namespace engine {

class RectTransform : public Component {
 public:
  enum class Axis { Horizontal = 0, Vertical = 1 };

  RectTransform() = default;
  RectTransform(const RectTransform& other);
  ~RectTransform() override;

  // The object's RectTransform, added when it has none.
  static RectTransform* Of(GameObject* object);
  // A new UI element under `parent` (a RectTransform's object, usually).
  static RectTransform* Create(std::string name, Transform* parent);

  Vector2 anchorMin() const { return anchorMin_; }
  Vector2 anchorMax() const { return anchorMax_; }
  Vector2 pivot() const { return pivot_; }
  Vector2 anchoredPosition() const;
  Vector2 sizeDelta() const { return sizeDelta_; }
  void SetAnchorMin(Vector2 v);
  void SetAnchorMax(Vector2 v);
  void SetAnchors(Vector2 min, Vector2 max);
  void SetPivot(Vector2 v);
  void SetAnchoredPosition(Vector2 v);
  void SetSizeDelta(Vector2 v);
  // Corners relative to the anchors: lower left and upper right.
  Vector2 offsetMin() const;
  Vector2 offsetMax() const;
  void SetOffsetMin(Vector2 v);
  void SetOffsetMax(Vector2 v);
  // Anchors at the parent's corners, no offsets: fills the parent.
  void Stretch();

  // This element's rectangle in its own space: the pivot is the origin.
  Rect rect() const;
  // Lower left, upper left, upper right, lower right, in screen pixels.
  void GetWorldCorners(Vector3 corners[4]) const;
  // The screen-pixel box around the world corners.
  Rect screenRect() const;
  // Resizes along one axis, whatever the anchors are.
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  // A screen point in this element's own space (the space of rect()).
  Vector2 ScreenToLocal(Vector2 screen) const;
  bool ContainsScreenPoint(Vector2 screen) const;

  RectTransform* parentRect() const;

  // Layout inputs of this element changed (its text, its layout element):
  // the layout groups and size fitters above it run again.
  void MarkLayoutInputChanged();

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Canvas;
  friend class LayoutGroup;
  friend class ContentSizeFitter;
  friend class HorizontalOrVerticalLayoutGroup;
  friend class GridLayoutGroup;

  void Changed();
  // The rectangle from the fields, given the parent's (none: a root).
  Rect Compute(const Rect* parent, Vector2* anchorRef) const;
  Rect ComputeNow() const;
  // Writes the Transform's local position from the fields (and takes over a
  // position someone else wrote there first).
  void Apply(const Rect* parent);
  void WriteTransform();
  void ReconcileWithTransform() const;

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  mutable Vector2 anchoredPosition_{};
  Vector2 sizeDelta_{100.0f, 100.0f};

  // Layout state; a copy starts over from its fields.
  mutable Rect rect_;
  Vector2 anchorRef_{};        // where the pivot sits with a zero anchored position
  mutable Vector3 written_{};  // the local position last written or seen
  bool dirty_ = true;
  int drivers_ = 0;  // enabled layout groups and size fitters on this object
};

}  // namespace engine
