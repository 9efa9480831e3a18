/*
 * Turns anchors, pivot, size and anchored position into a rectangle and a Transform position, and
 * takes moves made directly on the Transform back into the anchored position. Setters change the
 * fields and mark the element dirty; Apply later stores the rectangle and writes the Transform,
 * while SetAnchoredPosition writes it at once. written_ holds the local position last written or
 * seen, so a different x or y means that someone else moved the element. Queries such as rect()
 * run the pending layout first, then compute from the fields up the parent chain.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UISystem.h"

namespace engine {

RectTransform::RectTransform(const RectTransform& other)
    : Component(other),
      anchorMin_(other.anchorMin_),
      anchorMax_(other.anchorMax_),
      pivot_(other.pivot_),
      anchoredPosition_(other.anchoredPosition_),
      sizeDelta_(other.sizeDelta_),
      rect_(other.rect_),
      anchorRef_(other.anchorRef_),
      // The copied Transform starts where the original's is; only a move
      // after this counts as someone else's write.
      written_(other.gameObject() ? other.transform()->localPosition() : other.written_) {}

RectTransform::~RectTransform() { UISystem::StructureChanged(); }

RectTransform* RectTransform::Of(GameObject* object) {
  if (object == nullptr) return nullptr;
  if (auto* rt = object->GetComponent<RectTransform>()) return rt;
  return object->AddComponent<RectTransform>();
}

RectTransform* RectTransform::Create(std::string name, Transform* parent) {
  return GameObject::Create(std::move(name), parent)->AddComponent<RectTransform>();
}

void RectTransform::OnEnable() {
  UISystem::EnsureHooked();
  UISystem::StructureChanged();
}

void RectTransform::OnDisable() { UISystem::StructureChanged(); }

void RectTransform::Changed() {
  dirty_ = true;
  UISystem::LayoutChanged();
}

Vector2 RectTransform::anchoredPosition() const {
  ReconcileWithTransform();
  return anchoredPosition_;
}

void RectTransform::SetAnchorMin(Vector2 v) {
  // Takes in an outside move while anchorRef_ still belongs to the old anchors; after the change
  // the same Transform position would be measured from the wrong point.
  ReconcileWithTransform();
  anchorMin_ = v;
  Changed();
}

void RectTransform::SetAnchorMax(Vector2 v) {
  ReconcileWithTransform();
  anchorMax_ = v;
  Changed();
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
  ReconcileWithTransform();
  anchorMin_ = min;
  anchorMax_ = max;
  Changed();
}

void RectTransform::SetPivot(Vector2 v) {
  ReconcileWithTransform();
  pivot_ = v;
  Changed();
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
  // Needs no reconcile: the new value replaces any outside move, and WriteTransform records the
  // result in written_.
  anchoredPosition_ = v;
  // At once, so that a body or game code reading the Transform this frame
  // sees the new place.
  WriteTransform();
  Changed();
}

void RectTransform::SetSizeDelta(Vector2 v) {
  ReconcileWithTransform();
  sizeDelta_ = v;
  Changed();
}

Vector2 RectTransform::offsetMin() const { return anchoredPosition() - Vector2::Scale(sizeDelta_, pivot_); }

Vector2 RectTransform::offsetMax() const {
  return anchoredPosition() + Vector2::Scale(sizeDelta_, Vector2::one() - pivot_);
}

void RectTransform::SetOffsetMin(Vector2 v) {
  // offsetMin() reconciles first, so the fields below are current. The upper right corner stays
  // put: with size 100, pivot 0.5 and position 0, moving the lower left from -50 to -30 gives size
  // 80 and position 10, so the corners are at -30 and 50.
  Vector2 offset = v - offsetMin();
  sizeDelta_ -= offset;
  anchoredPosition_ += Vector2::Scale(offset, Vector2::one() - pivot_);
  Changed();
}

void RectTransform::SetOffsetMax(Vector2 v) {
  Vector2 offset = v - offsetMax();
  sizeDelta_ += offset;
  anchoredPosition_ += Vector2::Scale(offset, pivot_);
  Changed();
}

void RectTransform::Stretch() {
  anchorMin_ = Vector2::zero();
  anchorMax_ = Vector2::one();
  sizeDelta_ = Vector2::zero();
  anchoredPosition_ = Vector2::zero();
  Changed();
}

RectTransform* RectTransform::parentRect() const {
  GameObject* o = gameObject();
  GameObject* p = o ? o->parentObject() : nullptr;
  return p ? p->GetComponent<RectTransform>() : nullptr;
}

// Anchored position plays no part here; it only moves the pivot away from anchorRef. For a parent
// running from -100 to 100, anchors 0 and 1, sizeDelta -20 and pivot 0.5, the span is 200, the
// size 180, anchorRef 0 and the rectangle runs from -90 to 90. Without a parent the size is
// sizeDelta_ alone.
Rect RectTransform::Compute(const Rect* parent, Vector2* anchorRef) const {
  Vector2 pmin = parent ? parent->min() : Vector2::zero();
  Vector2 psize = parent ? parent->size() : Vector2::zero();
  Vector2 amin = pmin + Vector2::Scale(psize, anchorMin_);
  Vector2 amax = pmin + Vector2::Scale(psize, anchorMax_);
  Vector2 span = amax - amin;
  Vector2 size = span + sizeDelta_;
  if (anchorRef) *anchorRef = amin + Vector2::Scale(span, pivot_);
  return Rect(-Vector2::Scale(pivot_, size), size);
}

// Recurses to the topmost RectTransform instead of reading rect_, so field changes not yet applied
// count. An ancestor without a RectTransform ends the chain.
Rect RectTransform::ComputeNow() const {
  RectTransform* p = parentRect();
  if (p == nullptr) return Compute(nullptr, nullptr);
  Rect pr = p->ComputeNow();
  return Compute(&pr, nullptr);
}

Rect RectTransform::rect() const {
  UISystem::EnsureLayout();
  return ComputeNow();
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
  // rect() must come before the matrix is read, because it runs the layout that may move this
  // element or its parents.
  Rect r = rect();
  const Matrix4x4& m = transform()->localToWorldMatrix();
  corners[0] = m.MultiplyPoint3x4(Vector3(r.xMin(), r.yMin(), 0.0f));
  corners[1] = m.MultiplyPoint3x4(Vector3(r.xMin(), r.yMax(), 0.0f));
  corners[2] = m.MultiplyPoint3x4(Vector3(r.xMax(), r.yMax(), 0.0f));
  corners[3] = m.MultiplyPoint3x4(Vector3(r.xMax(), r.yMin(), 0.0f));
}

Rect RectTransform::screenRect() const {
  Vector3 c[4];
  GetWorldCorners(c);
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (int i = 1; i < 4; ++i) {
    x0 = Mathf::Min(x0, c[i].x);
    x1 = Mathf::Max(x1, c[i].x);
    y0 = Mathf::Min(y0, c[i].y);
    y1 = Mathf::Max(y1, c[i].y);
  }
  return Rect::MinMaxRect(x0, y0, x1, y1);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  ReconcileWithTransform();
  RectTransform* p = parentRect();
  Vector2 psize = p ? p->ComputeNow().size() : Vector2::zero();
  int i = static_cast<int>(axis);
  // Subtracts what the anchors already span: for size 150 in a parent of 400 with anchors 0.25 and
  // 0.75, sizeDelta becomes 150 - 200 = -50.
  sizeDelta_[i] = size - psize[i] * (anchorMax_[i] - anchorMin_[i]);
  Changed();
}

Vector2 RectTransform::ScreenToLocal(Vector2 screen) const {
  UISystem::EnsureLayout();
  return Vector2(transform()->InverseTransformPoint(Vector3(screen.x, screen.y, 0.0f)));
}

bool RectTransform::ContainsScreenPoint(Vector2 screen) const {
  Vector2 p = ScreenToLocal(screen);
  // ScreenToLocal has just run the layout, so the fields are current. Points on the edges count as
  // inside.
  Rect r = ComputeNow();
  return p.x >= r.xMin() && p.x <= r.xMax() && p.y >= r.yMin() && p.y <= r.yMax();
}

void RectTransform::MarkLayoutInputChanged() {
  dirty_ = true;
  // Up through the groups and fitters whose size follows their children.
  for (RectTransform* p = parentRect(); p != nullptr; p = p->parentRect()) {
    p->dirty_ = true;
    // The first ancestor without a group or fitter is marked too, then the walk stops, since its
    // size does not follow its children.
    if (p->drivers_ == 0) break;
  }
  UISystem::LayoutChanged();
}

// Const so that getters can call it, hence the mutable fields. With anchorRef_ at 50, a Transform
// moved from 60 to 75 changes the anchored position from 10 to 25.
void RectTransform::ReconcileWithTransform() const {
  if (gameObject() == nullptr) return;
  Vector3 local = transform()->localPosition();
  if (local.x == written_.x && local.y == written_.y) return;
  anchoredPosition_ = Vector2(local.x, local.y) - anchorRef_;
  written_ = local;
}

void RectTransform::Apply(const Rect* parent) {
  Vector2 ref;
  Rect r = Compute(parent, &ref);
  Vector3 local = transform()->localPosition();
  if (local.x != written_.x || local.y != written_.y) {
    // Measured from the new reference point, not the stored anchorRef_, so an element moved from
    // outside stays where it was put even if its parent's rectangle changed.
    anchoredPosition_ = Vector2(local.x, local.y) - ref;  // moved through its Transform
  }
  rect_ = r;
  anchorRef_ = ref;
  Vector3 want(ref.x + anchoredPosition_.x, ref.y + anchoredPosition_.y, local.z);
  if (want != local) transform()->SetLocalPosition(want);
  written_ = want;
  dirty_ = false;
}

// Leaves rect_ and dirty_ alone, so the element still gets its full Apply in the next layout.
void RectTransform::WriteTransform() {
  if (gameObject() == nullptr) return;
  RectTransform* p = parentRect();
  Vector2 ref;
  if (p != nullptr) {
    Rect pr = p->ComputeNow();
    Compute(&pr, &ref);
  } else {
    Compute(nullptr, &ref);
  }
  anchorRef_ = ref;
  Vector3 local = transform()->localPosition();
  Vector3 want(ref.x + anchoredPosition_.x, ref.y + anchoredPosition_.y, local.z);
  if (want != local) transform()->SetLocalPosition(want);
  written_ = want;
}

}  // namespace engine
