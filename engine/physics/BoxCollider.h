#pragma once
// A box around `center` with edges `size`, both in the object's local units;
// the object's world scale stretches it.
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
 public:
  const Vector3& center() const { return center_; }
  void SetCenter(const Vector3& center);
  const Vector3& size() const { return size_; }
  void SetSize(const Vector3& size);

  std::unique_ptr<btCollisionShape> CreateShape(const Vector3& worldScale, Vector3* scaledCenter) const override;
  bool ResizeShape(btCollisionShape* shape, const Vector3& worldScale, Vector3* scaledCenter) const override;

 private:
  Vector3 center_ = Vector3::zero();
  Vector3 size_ = Vector3::one();
};

}  // namespace engine
