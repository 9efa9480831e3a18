#pragma once
// Layout groups place the active children of their element (those without
// ignoreLayout), in sibling order, inside the element's rectangle less the
// padding. They take over the children's anchors (the parent's upper-left
// corner), anchored positions and, where they control it, sizes.
//
// Horizontal and vertical groups put children in a row or a column with
// `spacing` between them. With control of the child size off (the default)
// each child keeps its own size on that axis; with it on the child gets a
// size between its minimum and preferred sizes, plus its share of what is
// left (flexible sizes; force-expand makes every share at least 1). Whatever
// the children leave free is distributed by `childAlignment`.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Vector2.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITypes.h"

#include <vector>

namespace engine {

class LayoutGroup : public Component {
 public:
  LayoutGroup() = default;
  LayoutGroup(const LayoutGroup& other);

  const RectOffset& padding() const { return padding_; }
  void SetPadding(const RectOffset& padding);
  TextAnchor childAlignment() const { return childAlignment_; }
  void SetChildAlignment(TextAnchor alignment);

  // The group's own sizes along an axis, from its children.
  virtual LayoutSizes CalculateSizes(const RectTransform* self, int axis) const = 0;
  // Places the children; the canvas calls it when the group's element was laid out.
  virtual void Arrange(RectTransform* self) = 0;

  // The children a group lays out.
  static std::vector<RectTransform*> LayoutChildren(const RectTransform* self);

  void OnEnable() override;
  void OnDisable() override;

 protected:
  void Changed();
  float AlignmentOnAxis(int axis) const;
  float StartOffset(const RectTransform* self, int axis, float requiredWithoutPadding) const;
  static void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size);

  RectOffset padding_;
  TextAnchor childAlignment_ = TextAnchor::UpperLeft;

 private:
  Transient<Handle<RectTransform>> counted_;
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing() const { return spacing_; }
  void SetSpacing(float spacing);
  bool childControlWidth() const { return controlWidth_; }
  bool childControlHeight() const { return controlHeight_; }
  void SetChildControlWidth(bool on);
  void SetChildControlHeight(bool on);
  bool childForceExpandWidth() const { return expandWidth_; }
  bool childForceExpandHeight() const { return expandHeight_; }
  void SetChildForceExpandWidth(bool on);
  void SetChildForceExpandHeight(bool on);

  LayoutSizes CalculateSizes(const RectTransform* self, int axis) const override;
  void Arrange(RectTransform* self) override;

 protected:
  explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}
  HorizontalOrVerticalLayoutGroup(const HorizontalOrVerticalLayoutGroup&) = default;

 private:
  LayoutSizes ChildSizes(const RectTransform* child, int axis) const;
  LayoutSizes Totals(const std::vector<RectTransform*>& children, int axis) const;
  void ArrangeAxis(RectTransform* self, const std::vector<RectTransform*>& children, int axis);

  bool vertical_;
  float spacing_ = 0.0f;
  bool controlWidth_ = false;
  bool controlHeight_ = false;
  bool expandWidth_ = false;
  bool expandHeight_ = false;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
  HorizontalLayoutGroup(const HorizontalLayoutGroup&) = default;
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
  VerticalLayoutGroup(const VerticalLayoutGroup&) = default;
};

// Cells of one size in rows and columns, filled from `startCorner` along
// `startAxis`. Flexible fits as many columns (or rows) as the rectangle holds.
class GridLayoutGroup : public LayoutGroup {
 public:
  enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
  enum class Axis { Horizontal, Vertical };
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

  Vector2 cellSize() const { return cellSize_; }
  void SetCellSize(Vector2 size);
  Vector2 spacing() const { return spacing_; }
  void SetSpacing(Vector2 spacing);
  Corner startCorner() const { return startCorner_; }
  void SetStartCorner(Corner corner);
  Axis startAxis() const { return startAxis_; }
  void SetStartAxis(Axis axis);
  Constraint constraint() const { return constraint_; }
  int constraintCount() const { return constraintCount_; }
  void SetConstraint(Constraint constraint, int count = 2);

  LayoutSizes CalculateSizes(const RectTransform* self, int axis) const override;
  void Arrange(RectTransform* self) override;

 private:
  Vector2 cellSize_{100.0f, 100.0f};
  Vector2 spacing_{};
  Corner startCorner_ = Corner::UpperLeft;
  Axis startAxis_ = Axis::Horizontal;
  Constraint constraint_ = Constraint::Flexible;
  int constraintCount_ = 2;
};

// Sizes its own element to what its content asks for (a group's children, a
// text), along the axes it fits.
class ContentSizeFitter : public Component {
 public:
  ContentSizeFitter() = default;
  ContentSizeFitter(const ContentSizeFitter& other);

  enum class FitMode { Unconstrained, MinSize, PreferredSize };
  FitMode horizontalFit() const { return horizontal_; }
  FitMode verticalFit() const { return vertical_; }
  void SetHorizontalFit(FitMode mode);
  void SetVerticalFit(FitMode mode);

  // Resizes `self`; the canvas calls it before laying the element out.
  void Fit(RectTransform* self, const Rect* parentRect) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  void Changed();
  FitMode horizontal_ = FitMode::Unconstrained;
  FitMode vertical_ = FitMode::Unconstrained;
  Transient<Handle<RectTransform>> counted_;
};

}  // namespace engine
