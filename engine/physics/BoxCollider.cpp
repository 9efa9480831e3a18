/*
 * Builds and resizes the Bullet box for a collider from its size, its centre and the world scale.
 * Creation and in-place resizing share one extent calculation, so both give the same dimensions
 * and margin.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/physics/BulletIncludes.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Bullet rounds boxes by their margin; keep it small next to thin boxes.
btVector3 HalfExtents(const Vector3& size, const Vector3& scale, float* margin) {
  // fabs keeps mirrored scales positive, and the floor prevents a flat box.
  btVector3 half(std::max(std::fabs(size.x * scale.x) * 0.5f, 1e-4f),
                 std::max(std::fabs(size.y * scale.y) * 0.5f, 1e-4f),
                 std::max(std::fabs(size.z * scale.z) * 0.5f, 1e-4f));
  *margin = std::min(0.04f, 0.1f * std::min({half.x(), half.y(), half.z()}));
  // Half extents (1, 0.5, 0.05) give a margin of 0.005.
  return half;
}

}  // namespace

void BoxCollider::SetCenter(const Vector3& center) {
  center_ = center;
  ShapeChanged();
}

void BoxCollider::SetSize(const Vector3& size) {
  size_ = size;
  ShapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(const Vector3& worldScale, Vector3* scaledCenter) const {
  float margin = 0.0f;
  auto box = std::make_unique<btBoxShape>(HalfExtents(size_, worldScale, &margin));
  box->setMargin(margin);
  *scaledCenter = Vector3::Scale(center_, worldScale);
  return box;
}

bool BoxCollider::ResizeShape(btCollisionShape* shape, const Vector3& worldScale, Vector3* scaledCenter) const {
  // Returning false leaves the shape and scaledCenter untouched.
  if (shape->getShapeType() != BOX_SHAPE_PROXYTYPE) return false;
  auto* box = static_cast<btBoxShape*>(shape);
  float margin = 0.0f;
  const btVector3 half = HalfExtents(size_, worldScale, &margin);
  box->setMargin(margin);
  // Bullet stores box dimensions without the margin. This follows setMargin, which adjusts the
  // stored dimensions itself.
  box->setImplicitShapeDimensions(half - btVector3(margin, margin, margin));
  *scaledCenter = Vector3::Scale(center_, worldScale);
  return true;
}

}  // namespace engine
