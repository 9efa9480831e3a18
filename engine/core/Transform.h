#pragma once
// Position, rotation and scale relative to the parent. The hierarchy itself
// (parent, ordered children) is kept by the GameObjects; Transform is its
// face, as game code expects.
#include "engine/core/Component.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

enum class Space { World, Self };

class Transform : public Component {
 public:
  Transform() = default;
  Transform(const Transform& other);

  // Local pose.
  const Vector3& localPosition() const { return localPosition_; }
  const Quaternion& localRotation() const { return localRotation_; }
  const Vector3& localScale() const { return localScale_; }
  void SetLocalPosition(const Vector3& p);
  void SetLocalRotation(const Quaternion& q);
  void SetLocalScale(const Vector3& s);
  Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(Quaternion::Euler(e)); }
  void SetLocalPositionAndRotation(const Vector3& p, const Quaternion& q);

  // World pose.
  Vector3 position() const;
  Quaternion rotation() const;
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  Vector3 lossyScale() const;
  void SetPosition(const Vector3& p);
  void SetRotation(const Quaternion& q);
  void SetEulerAngles(const Vector3& e) { SetRotation(Quaternion::Euler(e)); }
  void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

  Vector3 forward() const { return rotation() * Vector3::forward(); }
  Vector3 right() const { return rotation() * Vector3::right(); }
  Vector3 up() const { return rotation() * Vector3::up(); }

  const Matrix4x4& localToWorldMatrix() const;
  Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }
  Vector3 TransformPoint(const Vector3& p) const { return localToWorldMatrix().MultiplyPoint3x4(p); }
  Vector3 InverseTransformPoint(const Vector3& p) const;
  Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
  Vector3 InverseTransformDirection(const Vector3& d) const { return Quaternion::Inverse(rotation()) * d; }
  Vector3 TransformVector(const Vector3& v) const { return localToWorldMatrix().MultiplyVector(v); }

  void Translate(const Vector3& delta, Space space = Space::Self);
  void Rotate(const Vector3& eulers, Space space = Space::Self);
  void RotateAround(const Vector3& point, const Vector3& axis, float angle);
  void LookAt(const Vector3& worldPoint, const Vector3& worldUp = Vector3::up());

  // Hierarchy.
  Transform* parent() const;
  Transform* root() const;
  // Keeps the world pose when worldPositionStays, else the local pose.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const;
  Transform* GetChild(int index) const;
  // First direct child with that name, hidden ones included.
  Transform* Find(std::string_view name) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  bool IsChildOf(const Transform* ancestor) const;

  // Grows whenever this transform's world pose changes (its own or a parent's).
  uint32_t changeCount() const { return changeCount_; }
  // Grows whenever any transform's world pose changes: a system that mirrors
  // transforms may skip its pass while it stands still.
  static uint64_t anyChangeCount() { return anyChangeCount_; }

  // Called by the hierarchy when a parent changes.
  void MarkWorldDirty();
  // Brings the world pose up to date now. A transform whose pose has not
  // been read since it last changed hears nothing of its parents' later
  // moves (its change count stands still), so a system that follows change
  // counts settles what it has taken note of.
  void Settle() const { UpdateWorld(); }

  // Watching: a system that mirrors transforms (physics) asks to hear which
  // watched transforms changed, instead of checking all of them each step.
  // Watchers are counted; a transform is listed once until taken.
  void AddWatcher() { ++watchers_; }
  void RemoveWatcher() {
    if (watchers_ > 0) --watchers_;
  }
  // Moves the watched transforms whose world pose changed since the last
  // call into `out` (replacing its contents). The caller must Settle each
  // one: a transform left unsettled hears no more of its parents' moves.
  static void TakeWatchedChanges(std::vector<Transform*>& out);

  ~Transform() override;

 private:
  void UpdateWorld() const;

  Vector3 localPosition_{};
  Quaternion localRotation_ = Quaternion::identity();
  Vector3 localScale_ = Vector3::one();

  mutable Matrix4x4 localToWorld_ = Matrix4x4::identity();
  mutable Quaternion worldRotation_ = Quaternion::identity();
  mutable bool worldDirty_ = true;
  bool listed_ = false;  // in the watched-changes list
  uint16_t watchers_ = 0;
  uint32_t changeCount_ = 0;
  static inline uint64_t anyChangeCount_ = 0;
};

}  // namespace engine
