/*
 * Measures UI elements and places them inside their parent. LayoutUtility::GetSizes asks an
 * enabled group, else a graphic, then lets a LayoutElement override the answer; rows and columns
 * measure the children they control through it, so nested groups are measured by recursion.
 * Arrange writes anchors, size and position straight into the children's RectTransforms and reads
 * the group's own rect_, which has to be current by then. ContentSizeFitter resizes its own
 * element from the same sizes. Enabled groups and fitters count themselves in drivers_ on their
 * RectTransform.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UISystem.h"

#include <climits>
#include <cmath>

namespace engine {

// ---- LayoutElement ----

void LayoutElement::Set(float& field, float v) {
  if (field == v) return;
  field = v;
  Changed();
}

void LayoutElement::SetIgnoreLayout(bool on) {
  if (on == ignoreLayout_) return;
  ignoreLayout_ = on;
  Changed();
}

void LayoutElement::Changed() {
  if (gameObject() == nullptr) return;
  if (auto* rt = GetComponent<RectTransform>()) rt->MarkLayoutInputChanged();
}

void LayoutElement::OnEnable() {
  UISystem::StructureChanged();
  Changed();
}

void LayoutElement::OnDisable() {
  UISystem::StructureChanged();
  Changed();
}

// ---- LayoutUtility ----

namespace {

// Finds the first component of type T, in component order, that is active and enabled. The
// dynamic_cast lets a base type such as LayoutGroup or Graphic match what is derived from it.
template <class T>
const T* Enabled(const GameObject* o) {
  for (const auto& c : o->components()) {
    auto* t = dynamic_cast<const T*>(c.get());
    if (t != nullptr && t->isActiveAndEnabled()) return t;
  }
  return nullptr;
}

}  // namespace

bool LayoutUtility::IgnoresLayout(const RectTransform* rt) {
  const LayoutElement* le = Enabled<LayoutElement>(rt->gameObject());
  return le != nullptr && le->ignoreLayout();
}

// A group wins over a graphic, so a background image on the group's object does not add its own
// size. A LayoutElement then replaces single values, negatives being skipped. A text that prefers
// 80 under an element minimum of 100 ends with a preferred size of 100, since preferred is never
// below the minimum.
LayoutSizes LayoutUtility::GetSizes(const RectTransform* rt, int axis) {
  LayoutSizes s;
  const GameObject* o = rt ? rt->gameObject() : nullptr;
  if (o == nullptr || !o->activeInHierarchy()) return s;
  if (const LayoutGroup* g = Enabled<LayoutGroup>(o)) {
    s = g->CalculateSizes(rt, axis);
  } else if (const Graphic* gr = Enabled<Graphic>(o)) {
    float p = axis == 0 ? gr->preferredWidth() : gr->preferredHeight();
    if (p > 0.0f) s.preferred = p;
  }
  if (const LayoutElement* le = Enabled<LayoutElement>(o)) {
    float mn = axis == 0 ? le->minWidth() : le->minHeight();
    float pr = axis == 0 ? le->preferredWidth() : le->preferredHeight();
    float fl = axis == 0 ? le->flexibleWidth() : le->flexibleHeight();
    if (mn >= 0.0f) s.min = mn;
    if (pr >= 0.0f) s.preferred = pr;
    if (fl >= 0.0f) s.flexible = fl;
  }
  s.preferred = Mathf::Max(s.preferred, s.min);
  return s;
}

// ---- LayoutGroup ----

LayoutGroup::LayoutGroup(const LayoutGroup& other)
    : Component(other), padding_(other.padding_), childAlignment_(other.childAlignment_) {}

void LayoutGroup::SetPadding(const RectOffset& padding) {
  padding_ = padding;
  Changed();
}

void LayoutGroup::SetChildAlignment(TextAnchor alignment) {
  childAlignment_ = alignment;
  Changed();
}

void LayoutGroup::Changed() {
  if (gameObject() == nullptr) return;
  if (auto* rt = GetComponent<RectTransform>()) rt->MarkLayoutInputChanged();
}

void LayoutGroup::OnEnable() {
  UISystem::StructureChanged();
  RectTransform* rt = RectTransform::Of(gameObject());
  ++rt->drivers_;
  // Keeps the transform whose count went up, so OnDisable lowers the same one, and only if it can
  // still be reached.
  counted_.value = rt;
  Changed();
}

void LayoutGroup::OnDisable() {
  UISystem::StructureChanged();
  if (RectTransform* rt = counted_.value.get()) {
    --rt->drivers_;
    rt->MarkLayoutInputChanged();
  }
  counted_.value.Reset();
}

// Measuring and arranging both take their children from here, so they agree on who takes part.
// Hierarchy order is the order of placement.
std::vector<RectTransform*> LayoutGroup::LayoutChildren(const RectTransform* self) {
  std::vector<RectTransform*> out;
  for (const auto& child : self->gameObject()->children()) {
    if (!child->activeInHierarchy()) continue;
    auto* rt = child->GetComponent<RectTransform>();
    if (rt == nullptr || !rt->isActiveAndEnabled() || LayoutUtility::IgnoresLayout(rt)) continue;
    out.push_back(rt);
  }
  return out;
}

float LayoutGroup::AlignmentOnAxis(int axis) const {
  // Value 5 gives 5 % 3 = 2 and 5 / 3 = 1, so 1.0 across and 0.5 down: the right edge at middle
  // height.
  int a = static_cast<int>(childAlignment_);
  // 0: the left or top edge, 1: the right or bottom edge.
  return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

// Returns how far from the left or top edge the content starts. A width of 300 with 10 of padding
// on both sides and 200 of content leaves 80; centred, it starts at 10 + 40 = 50. Content that is
// too large gives a negative surplus, so when centred it spills over on both sides.
float LayoutGroup::StartOffset(const RectTransform* self, int axis, float requiredWithoutPadding) const {
  float pad = axis == 0 ? padding_.horizontal() : padding_.vertical();
  float available = self->rect_.size()[axis];
  float surplus = available - (requiredWithoutPadding + pad);
  return (axis == 0 ? padding_.left : padding_.top) + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) {
  // The group owns the child's place: a position written to its Transform
  // meanwhile is dropped.
  child->written_ = child->transform()->localPosition();
  if (axis == 0) {
    // Both anchors go to the left edge, or below to the top one, so the size delta is the full
    // size and the position counts from that edge.
    child->anchorMin_.x = 0.0f;
    child->anchorMax_.x = 0.0f;
  } else {
    child->anchorMin_.y = 1.0f;
    child->anchorMax_.y = 1.0f;
  }
  child->sizeDelta_[axis] = size;
  // Positions count down from the top while anchored y grows upward, hence the signs. With pos 10,
  // size 40 and a pivot of 0.5, x becomes 10 + 20 = 30 and y becomes -10 - 20 = -30.
  child->anchoredPosition_[axis] = axis == 0 ? pos + size * child->pivot_.x : -pos - size * (1.0f - child->pivot_.y);
  child->dirty_ = true;
}

// ---- HorizontalOrVerticalLayoutGroup ----

void HorizontalOrVerticalLayoutGroup::SetSpacing(float spacing) {
  spacing_ = spacing;
  Changed();
}
void HorizontalOrVerticalLayoutGroup::SetChildControlWidth(bool on) {
  controlWidth_ = on;
  Changed();
}
void HorizontalOrVerticalLayoutGroup::SetChildControlHeight(bool on) {
  controlHeight_ = on;
  Changed();
}
void HorizontalOrVerticalLayoutGroup::SetChildForceExpandWidth(bool on) {
  expandWidth_ = on;
  Changed();
}
void HorizontalOrVerticalLayoutGroup::SetChildForceExpandHeight(bool on) {
  expandHeight_ = on;
  Changed();
}

LayoutSizes HorizontalOrVerticalLayoutGroup::ChildSizes(const RectTransform* child, int axis) const {
  bool control = axis == 0 ? controlWidth_ : controlHeight_;
  bool expand = axis == 0 ? expandWidth_ : expandHeight_;
  LayoutSizes s;
  if (control) {
    s = LayoutUtility::GetSizes(child, axis);
  } else {
    // An uncontrolled child has one size, its own, so minimum and preferred are equal and leave
    // nothing to shrink.
    s.min = s.preferred = child->sizeDelta_[axis];
  }
  if (expand) s.flexible = Mathf::Max(s.flexible, 1.0f);
  return s;
}

LayoutSizes HorizontalOrVerticalLayoutGroup::Totals(const std::vector<RectTransform*>& children, int axis) const {
  float pad = axis == 0 ? padding_.horizontal() : padding_.vertical();
  bool across = vertical_ != (axis == 1);  // this axis runs across the row or column
  LayoutSizes t{pad, pad, 0.0f};
  for (const RectTransform* child : children) {
    LayoutSizes s = ChildSizes(child, axis);
    if (across) {
      t.min = Mathf::Max(s.min + pad, t.min);
      t.preferred = Mathf::Max(s.preferred + pad, t.preferred);
      t.flexible = Mathf::Max(s.flexible, t.flexible);
    } else {
      t.min += s.min + spacing_;
      t.preferred += s.preferred + spacing_;
      t.flexible += s.flexible;
    }
  }
  // The loop added one gap per child, one too many. Three children of 50 with spacing 10 and 20 of
  // padding give 20 + 180 - 10 = 190.
  if (!across && !children.empty()) {
    t.min -= spacing_;
    t.preferred -= spacing_;
  }
  t.preferred = Mathf::Max(t.min, t.preferred);
  return t;
}

LayoutSizes HorizontalOrVerticalLayoutGroup::CalculateSizes(const RectTransform* self, int axis) const {
  return Totals(LayoutChildren(self), axis);
}

void HorizontalOrVerticalLayoutGroup::Arrange(RectTransform* self) {
  std::vector<RectTransform*> children = LayoutChildren(self);
  ArrangeAxis(self, children, 0);
  ArrangeAxis(self, children, 1);
}

void HorizontalOrVerticalLayoutGroup::ArrangeAxis(RectTransform* self, const std::vector<RectTransform*>& children,
                                                  int axis) {
  float size = self->rect_.size()[axis];
  bool control = axis == 0 ? controlWidth_ : controlHeight_;
  float alignment = AlignmentOnAxis(axis);
  bool across = vertical_ != (axis == 1);
  float pad = axis == 0 ? padding_.horizontal() : padding_.vertical();
  float inner = size - pad;

  if (across) {
    for (RectTransform* child : children) {
      LayoutSizes s = ChildSizes(child, axis);
      // With 100 inside the padding, a child with minimum 20 and preferred 60 gets 60, or the full
      // 100 once it is flexible.
      float required = Mathf::Clamp(inner, s.min, s.flexible > 0.0f ? size : s.preferred);
      float start = StartOffset(self, axis, required);
      if (control) {
        SetChildAlongAxis(child, axis, start, required);
      } else {
        // An uncontrolled child keeps its size and is aligned within the slot: 40 in a slot of
        // 100, centred, moves in by 30.
        float own = child->sizeDelta_[axis];
        SetChildAlongAxis(child, axis, start + (required - own) * alignment, own);
      }
    }
    return;
  }

  LayoutSizes t = Totals(children, axis);
  float pos = axis == 0 ? padding_.left : padding_.top;
  float perFlexible = 0.0f;
  float surplus = size - t.preferred;
  if (surplus > 0.0f) {
    // With no flexible child the spare space goes around the whole run; StartOffset adds the
    // padding itself, so it is taken out here. Otherwise the shares split it: 100 spare between
    // shares 1 and 3 gives 25 and 75.
    if (t.flexible == 0.0f) pos = StartOffset(self, axis, t.preferred - pad);
    else perFlexible = surplus / t.flexible;
  }
  float minToPreferred = 0.0f;
  // Between minimum and preferred the children grow by the same fraction: totals of 100 and 200 in
  // 150 give 0.5. Below the minimum total it stays 0 and the run overflows. The test avoids a
  // division by zero.
  if (t.min != t.preferred) minToPreferred = Mathf::Clamp01((size - t.min) / (t.preferred - t.min));
  for (RectTransform* child : children) {
    LayoutSizes s = ChildSizes(child, axis);
    float childSize = Mathf::Lerp(s.min, s.preferred, minToPreferred) + s.flexible * perFlexible;
    if (control) {
      SetChildAlongAxis(child, axis, pos, childSize);
    } else {
      float own = child->sizeDelta_[axis];
      SetChildAlongAxis(child, axis, pos + (childSize - own) * alignment, own);
    }
    // Advances by the slot, not by the child's own size, to stay in step with the totals.
    pos += childSize + spacing_;
  }
}

// ---- GridLayoutGroup ----

void GridLayoutGroup::SetCellSize(Vector2 size) {
  cellSize_ = size;
  Changed();
}
void GridLayoutGroup::SetSpacing(Vector2 spacing) {
  spacing_ = spacing;
  Changed();
}
void GridLayoutGroup::SetStartCorner(Corner corner) {
  startCorner_ = corner;
  Changed();
}
void GridLayoutGroup::SetStartAxis(Axis axis) {
  startAxis_ = axis;
  Changed();
}
void GridLayoutGroup::SetConstraint(Constraint constraint, int count) {
  constraint_ = constraint;
  constraintCount_ = count < 1 ? 1 : count;
  Changed();
}

namespace {
int CeilDiv(int n, int d) { return d <= 0 ? n : (n + d - 1) / d; }

// How many cells of `cell` with `spacing` fit in `space` (at least one).
int Fit(float space, float cell, float spacing) {
  if (cell + spacing <= 0.0f) return INT_MAX;
  // The last cell needs no gap after it, so one spacing is added to the space: 320 with cells of
  // 100 and gaps of 10 is 330 / 110 = 3. The 0.001 keeps rounding errors from turning an exact fit
  // into one cell fewer.
  return Mathf::Max(1, Mathf::FloorToInt((space + spacing + 0.001f) / (cell + spacing)));
}
}  // namespace

LayoutSizes GridLayoutGroup::CalculateSizes(const RectTransform* self, int axis) const {
  int n = static_cast<int>(LayoutChildren(self).size());
  int count = 1;
  if (axis == 0) {
    switch (constraint_) {
      case Constraint::FixedColumnCount: count = constraintCount_; break;
      case Constraint::FixedRowCount: count = CeilDiv(n, constraintCount_); break;
      // No column count is set, so a near square is assumed: 10 children ask for 4 columns.
      case Constraint::Flexible: count = Mathf::CeilToInt(std::sqrt(static_cast<float>(n))); break;
    }
  } else {
    switch (constraint_) {
      case Constraint::FixedColumnCount: count = CeilDiv(n, constraintCount_); break;
      case Constraint::FixedRowCount: count = constraintCount_; break;
      case Constraint::Flexible: {
        // The row count follows from the current width, so the width has to be settled before the
        // height is measured.
        int columns = Fit(self->rect_.width - padding_.horizontal(), cellSize_.x, spacing_.x);
        count = CeilDiv(n, columns);
        break;
      }
    }
  }
  // An empty grid still measures as one cell plus padding.
  count = Mathf::Max(count, 1);
  float pad = axis == 0 ? padding_.horizontal() : padding_.vertical();
  float v = pad + (cellSize_[axis] + spacing_[axis]) * static_cast<float>(count) - spacing_[axis];
  return {v, v, 0.0f};
}

void GridLayoutGroup::Arrange(RectTransform* self) {
  std::vector<RectTransform*> children = LayoutChildren(self);
  int n = static_cast<int>(children.size());
  if (n == 0) return;
  Vector2 size = self->rect_.size();
  int cellsX = 1, cellsY = 1;
  if (constraint_ == Constraint::FixedColumnCount) {
    cellsX = constraintCount_;
    cellsY = CeilDiv(n, cellsX);
  } else if (constraint_ == Constraint::FixedRowCount) {
    cellsY = constraintCount_;
    cellsX = CeilDiv(n, cellsY);
  } else {
    cellsX = Fit(size.x - padding_.horizontal(), cellSize_.x, spacing_.x);
    cellsY = Fit(size.y - padding_.vertical(), cellSize_.y, spacing_.y);
  }
  int cornerX = static_cast<int>(startCorner_) % 2;
  int cornerY = static_cast<int>(startCorner_) / 2;
  int perMainAxis, actualX, actualY;
  if (startAxis_ == Axis::Horizontal) {
    perMainAxis = cellsX;
    // Only cells in use count for alignment. Five children with room for 3 by 4 cells occupy 3 by
    // 2, and that block is what gets aligned.
    actualX = Mathf::Clamp(cellsX, 1, n);
    actualY = Mathf::Clamp(cellsY, 1, CeilDiv(n, perMainAxis));
  } else {
    perMainAxis = cellsY;
    actualY = Mathf::Clamp(cellsY, 1, n);
    actualX = Mathf::Clamp(cellsX, 1, CeilDiv(n, perMainAxis));
  }
  Vector2 required(static_cast<float>(actualX) * cellSize_.x + static_cast<float>(actualX - 1) * spacing_.x,
                   static_cast<float>(actualY) * cellSize_.y + static_cast<float>(actualY - 1) * spacing_.y);
  Vector2 start(StartOffset(self, 0, required.x), StartOffset(self, 1, required.y));
  for (int i = 0; i < n; ++i) {
    int x, y;
    if (startAxis_ == Axis::Horizontal) {
      x = i % perMainAxis;
      y = i / perMainAxis;
    } else {
      x = i / perMainAxis;
      y = i % perMainAxis;
    }
    // Mirroring within the used block starts from the right: column 0 of 3 becomes column 2. Rows
    // are mirrored likewise to start at the bottom.
    if (cornerX == 1) x = actualX - 1 - x;
    if (cornerY == 1) y = actualY - 1 - y;
    SetChildAlongAxis(children[static_cast<size_t>(i)], 0, start.x + (cellSize_.x + spacing_.x) * static_cast<float>(x),
                      cellSize_.x);
    SetChildAlongAxis(children[static_cast<size_t>(i)], 1, start.y + (cellSize_.y + spacing_.y) * static_cast<float>(y),
                      cellSize_.y);
  }
}

// ---- ContentSizeFitter ----

ContentSizeFitter::ContentSizeFitter(const ContentSizeFitter& other)
    : Component(other), horizontal_(other.horizontal_), vertical_(other.vertical_) {}

void ContentSizeFitter::SetHorizontalFit(FitMode mode) {
  horizontal_ = mode;
  Changed();
}

void ContentSizeFitter::SetVerticalFit(FitMode mode) {
  vertical_ = mode;
  Changed();
}

void ContentSizeFitter::Changed() {
  if (gameObject() == nullptr) return;
  if (auto* rt = GetComponent<RectTransform>()) rt->MarkLayoutInputChanged();
}

void ContentSizeFitter::OnEnable() {
  UISystem::StructureChanged();
  RectTransform* rt = RectTransform::Of(gameObject());
  ++rt->drivers_;
  counted_.value = rt;
  Changed();
}

void ContentSizeFitter::OnDisable() {
  UISystem::StructureChanged();
  if (RectTransform* rt = counted_.value.get()) --rt->drivers_;
  counted_.value.Reset();
}

void ContentSizeFitter::Fit(RectTransform* self, const Rect* parentRect) const {
  for (int axis = 0; axis < 2; ++axis) {
    FitMode mode = axis == 0 ? horizontal_ : vertical_;
    if (mode == FitMode::Unconstrained) continue;
    LayoutSizes s = LayoutUtility::GetSizes(self, axis);
    float want = mode == FitMode::MinSize ? s.min : s.preferred;
    // Stretched anchors already give part of the size. With a parent 400 wide and anchors from 0
    // to 0.5 the span is 200, so a wish for 260 needs a size delta of 60. Without a parent rect
    // the delta is the whole size.
    float span = parentRect ? parentRect->size()[axis] * (self->anchorMax_[axis] - self->anchorMin_[axis]) : 0.0f;
    self->sizeDelta_[axis] = want - span;
  }
}

}  // namespace engine
