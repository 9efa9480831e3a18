/*
 * Ties a 2D collider's life to the physics world: enabling registers it, disabling or destruction
 * removes it, and edits rebuild its fixture while state_ exists.
 */
#include "engine/physics2d/Collider2D.h"

#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/PhysicsWorld2D.h"

#include <cmath>

namespace engine {

Vector2 ShapePlacement2D::ToBody(const Vector2& local) const {
  const Vector2 v = Vector2::Scale(local, scale);
  const float c = std::cos(angle), s = std::sin(angle);
  // Scale first, then turn, then shift. The origin is already in metres, so only the turned part
  // is divided: local (100, 0) at scale 2 and a quarter turn adds (0, 2).
  return origin + Vector2(c * v.x - s * v.y, s * v.x + c * v.y) / Physics2D::kPixelsPerMeter;
}

Collider2D::Collider2D() = default;

Collider2D::Collider2D(const Collider2D& other)
    : Component(other), offset_(other.offset_), isTrigger_(other.isTrigger_) {}

Collider2D::~Collider2D() {
  if (state_) PhysicsWorld2D::Get().RemoveCollider(this);
}

void Collider2D::SetOffset(const Vector2& offset) {
  offset_ = offset;
  ShapeChanged();
}

void Collider2D::SetIsTrigger(bool trigger) {
  isTrigger_ = trigger;
  ShapeChanged();
}

Rigidbody2D* Collider2D::attachedRigidbody() const { return state_ ? state_->body : nullptr; }

void Collider2D::OnEnable() { PhysicsWorld2D::Get().AddCollider(this); }

void Collider2D::OnDisable() { PhysicsWorld2D::Get().RemoveCollider(this); }

void Collider2D::ShapeChanged() {
  if (state_) PhysicsWorld2D::Get().RebuildCollider(this);
}

}  // namespace engine
