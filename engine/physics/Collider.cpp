#include "engine/physics/Collider.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Collider::Collider() = default;
Collider::Collider(const Collider& other) : Component(other), isTrigger_(other.isTrigger_) {}

Collider::~Collider() {
  // Normally gone with OnDisable; a collider torn down some other way must
  // not leave its Bullet object behind.
  if (state_) PhysicsWorld::Get().RemoveCollider(this);
}

void Collider::SetIsTrigger(bool trigger) {
  if (isTrigger_ == trigger) return;
  isTrigger_ = trigger;
  if (state_) PhysicsWorld::Get().RebuildCollider(this);
}

Rigidbody* Collider::attachedRigidbody() const { return state_ ? state_->body : nullptr; }

Bounds Collider::bounds() const { return PhysicsWorld::Get().BoundsOf(this); }

void Collider::OnEnable() { PhysicsWorld::Get().AddCollider(this); }

void Collider::OnDisable() { PhysicsWorld::Get().RemoveCollider(this); }

void Collider::ShapeChanged() {
  if (state_) PhysicsWorld::Get().UpdateShape(this);
}

}  // namespace engine
