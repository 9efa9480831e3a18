/*
 * Stores a local pose and derives the world matrix and rotation from it only when they are read.
 * Changes to the pose go through MarkWorldDirty, which counts them, lists watched transforms and
 * spreads the dirty flag to descendants; world readers go through UpdateWorld, which first brings
 * the parents up to date. Both rest on one rule: everything below a dirty transform is dirty too.
 * Parent and child links are read from the GameObjects, and reparenting detaches and reattaches
 * the object there.
 */
#include "engine/core/Transform.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

#include <algorithm>

namespace engine {

// Only the local pose is copied. The world cache starts dirty, and watchers, change count and list
// membership start afresh, so the copy is not watched.
Transform::Transform(const Transform& other)
    : Component(other),
      localPosition_(other.localPosition_),
      localRotation_(other.localRotation_),
      localScale_(other.localScale_) {}

namespace {

std::vector<Transform*>& WatchedChanges() {
  static auto* list = new std::vector<Transform*>();  // outlives static destruction
  return *list;
}

}  // namespace

// Without this the list would hold a dangling pointer for the next TakeWatchedChanges.
Transform::~Transform() {
  if (listed_) std::erase(WatchedChanges(), this);
}

// The swap leaves the caller's emptied buffer behind as the new list, so its capacity is reused.
// Clearing listed_ lets a later change list the transform again.
void Transform::TakeWatchedChanges(std::vector<Transform*>& out) {
  out.clear();
  out.swap(WatchedChanges());
  for (Transform* t : out) t->listed_ = false;
}

// Counting and listing come before the early return, so a transform that is already dirty still
// records its own changes, but its children do not. Three moves without a read add 3 to its count
// and 1 to that of a child that was clean.
void Transform::MarkWorldDirty() {
  ++changeCount_;
  ++anyChangeCount_;
  if (watchers_ > 0 && !listed_) {
    listed_ = true;
    WatchedChanges().push_back(this);
  }
  if (worldDirty_) return;  // descendants of a dirty transform are dirty already
  worldDirty_ = true;
  if (gameObject() == nullptr) return;
  for (const auto& child : gameObject()->children()) child->transform()->MarkWorldDirty();
}

// Asking the parent for its matrix recurses up to the first clean ancestor. With an unrotated
// parent at (10,0,0) with scale 2, a child at local (1,0,0) lands at (12,0,0). Rotation is
// multiplied separately, so scale does not enter it.
void Transform::UpdateWorld() const {
  if (!worldDirty_) return;
  Transform* p = parent();
  Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
  if (p != nullptr) {
    localToWorld_ = p->localToWorldMatrix() * local;
    worldRotation_ = p->rotation() * localRotation_;
  } else {
    localToWorld_ = local;
    worldRotation_ = localRotation_;
  }
  worldDirty_ = false;
}

void Transform::SetLocalPosition(const Vector3& p) {
  localPosition_ = p;
  MarkWorldDirty();
}

void Transform::SetLocalRotation(const Quaternion& q) {
  // Normalized so that rounding errors do not build up when rotations are multiplied again and
  // again.
  localRotation_ = q.normalized();
  MarkWorldDirty();
}

void Transform::SetLocalScale(const Vector3& s) {
  localScale_ = s;
  MarkWorldDirty();
}

void Transform::SetLocalPositionAndRotation(const Vector3& p, const Quaternion& q) {
  localPosition_ = p;
  localRotation_ = q.normalized();
  MarkWorldDirty();
}

Vector3 Transform::position() const {
  UpdateWorld();
  return localToWorld_.GetPosition();
}

Quaternion Transform::rotation() const {
  UpdateWorld();
  return worldRotation_;
}

// Multiplies the scales per axis up the chain, 2 under 3 giving 6. Rotation is ignored, so under a
// rotated parent with uneven scale the result is only approximate.
Vector3 Transform::lossyScale() const {
  Transform* p = parent();
  Vector3 s = localScale_;
  for (; p != nullptr; p = p->parent()) s = Vector3::Scale(s, p->localScale_);
  return s;
}

const Matrix4x4& Transform::localToWorldMatrix() const {
  UpdateWorld();
  return localToWorld_;
}

// The inverse is computed on each call; for many points, take worldToLocalMatrix once.
Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
  return localToWorldMatrix().inverse().MultiplyPoint3x4(p);
}

// Takes the world point into the parent's space: under an unrotated parent at (10,0,0) with scale
// 2, (12,0,0) becomes local (1,0,0).
void Transform::SetPosition(const Vector3& p) {
  Transform* par = parent();
  SetLocalPosition(par ? par->localToWorldMatrix().inverse().MultiplyPoint3x4(p) : p);
}

void Transform::SetRotation(const Quaternion& q) {
  Transform* par = parent();
  SetLocalRotation(par ? Quaternion::Inverse(par->rotation()) * q : q);
}

// Writes both fields before marking, so the move counts as one change, not two.
void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
  Transform* par = parent();
  if (par != nullptr) {
    localPosition_ = par->localToWorldMatrix().inverse().MultiplyPoint3x4(p);
    localRotation_ = (Quaternion::Inverse(par->rotation()) * q).normalized();
  } else {
    localPosition_ = p;
    localRotation_ = q.normalized();
  }
  MarkWorldDirty();
}

// The delta is a world distance in both spaces: Self turns it by this rotation but does not scale
// it.
void Transform::Translate(const Vector3& delta, Space space) {
  if (space == Space::World) SetPosition(position() + delta);
  else SetPosition(position() + TransformDirection(delta));
}

void Transform::Rotate(const Vector3& eulers, Space space) {
  Quaternion r = Quaternion::Euler(eulers);
  // Multiplying on the right turns about the transform's own axes, on the left about the world's.
  if (space == Space::Self) SetLocalRotation(localRotation_ * r);
  else SetRotation(r * rotation());
}

// Turns the offset from the point and the transform itself by the same rotation, so it keeps its
// facing relative to the point. From (1,0,0), 180 degrees about the y axis through the origin
// leads to (-1,0,0).
void Transform::RotateAround(const Vector3& point, const Vector3& axis, float angle) {
  Quaternion r = Quaternion::AngleAxis(angle, axis);
  SetPositionAndRotation(point + r * (position() - point), r * rotation());
}

void Transform::LookAt(const Vector3& worldPoint, const Vector3& worldUp) {
  Vector3 dir = worldPoint - position();
  // Closer than about 1e-6 units there is no usable direction, so the rotation stays as it is.
  if (dir.sqrMagnitude() < 1e-12f) return;
  SetRotation(Quaternion::LookRotation(dir, worldUp));
}

Transform* Transform::parent() const {
  GameObject* o = gameObject();
  return (o && o->parentObject()) ? o->parentObject()->transform() : nullptr;
}

Transform* Transform::root() const {
  const Transform* t = this;
  while (t->parent() != nullptr) t = t->parent();
  return const_cast<Transform*>(t);
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  GameObject* self = gameObject();
  if (self == nullptr) return;
  if (newParent == parent()) return;
  // A parent taken from the object's own subtree would close a loop, and the walks up through
  // parent() would not end.
  if (newParent != nullptr && (newParent == this || newParent->IsChildOf(this))) {
    Log::Error("cannot parent '{}' under its own descendant", self->name());
    return;
  }
  if (newParent != nullptr && newParent->gameObject()->isTemplate() != self->isTemplate()) {
    Log::Error("cannot mix templates and scene objects: '{}' under '{}'", self->name(), newParent->name());
    return;
  }
  // World pose and active state must be read before Detach, since both depend on the old parent.
  Vector3 worldPos = position();
  Quaternion worldRot = rotation();
  Vector3 worldScale = lossyScale();
  Scene* scene = self->scene();
  bool wasActive = self->activeInHierarchy();
  std::unique_ptr<GameObject> owned = self->Detach();
  if (!owned) return;
  self->AttachTo(std::move(owned), newParent ? newParent->gameObject() : nullptr, scene);
  if (worldPositionStays) {
    SetPositionAndRotation(worldPos, worldRot);
    Vector3 ps = newParent ? newParent->lossyScale() : Vector3::one();
    // A world scale of 6 under a parent scale of 2 gives a local 3. On an axis where the parent's
    // scale is 0 the world value is used undivided.
    auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : a; };
    SetLocalScale(Vector3(safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)));
  }
  // Moving under an inactive parent (or out of one) switches components.
  bool isActive = self->activeInHierarchy();
  if (scene && scene->isLive() && wasActive != isActive) {
    if (isActive) Engine::Instance().ActivateTree(self);
    else Engine::Instance().DeactivateTree(self);
  }
}

int Transform::childCount() const { return gameObject() ? static_cast<int>(gameObject()->children().size()) : 0; }

Transform* Transform::GetChild(int index) const {
  const auto& kids = gameObject()->children();
  if (index < 0 || index >= static_cast<int>(kids.size())) {
    Log::Error("'{}' has no child {}", name(), index);
    return nullptr;
  }
  return kids[static_cast<size_t>(index)]->transform();
}

Transform* Transform::Find(std::string_view name) const {
  for (const auto& child : gameObject()->children()) {
    if (child->name() == name) return child->transform();
  }
  return nullptr;
}

// Roots are counted in their scene's root list; a root without a scene reports 0.
int Transform::GetSiblingIndex() const {
  GameObject* self = gameObject();
  const auto* list = self->parentObject() ? &self->parentObject()->children() : nullptr;
  if (list == nullptr) {
    if (self->scene() == nullptr) return 0;
    auto roots = self->scene()->GetRootGameObjects();
    return static_cast<int>(std::find(roots.begin(), roots.end(), self) - roots.begin());
  }
  for (size_t i = 0; i < list->size(); ++i) {
    if ((*list)[i].get() == self) return static_cast<int>(i);
  }
  return 0;
}

// The object is detached before it is inserted, so the index applies to the list without it.
// Negative values become 0, because AttachTo is given -1 for the last place.
void Transform::SetSiblingIndex(int index) {
  GameObject* self = gameObject();
  GameObject* par = self->parentObject();
  Scene* scene = self->scene();
  std::unique_ptr<GameObject> owned = self->Detach();
  if (!owned) return;
  self->AttachTo(std::move(owned), par, scene, std::max(index, 0));
}

void Transform::SetAsLastSibling() {
  GameObject* self = gameObject();
  GameObject* par = self->parentObject();
  Scene* scene = self->scene();
  std::unique_ptr<GameObject> owned = self->Detach();
  if (!owned) return;
  self->AttachTo(std::move(owned), par, scene, -1);
}

// A transform counts as a child of itself, and a null ancestor gives false.
bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t != nullptr; t = t->parent()) {
    if (t == ancestor) return true;
  }
  return false;
}

}  // namespace engine
