/*
 * Keeps the settings and stored velocities of a body and forwards them to Bullet while the body is
 * in the physics world. Whether state_ is set decides each path: with it, calls act on the Bullet
 * body; without it, they use the stored fields or the Transform. Enabling registers the body, and
 * AddBody applies whatever was stored until then; disabling saves the current velocities back, so
 * both survive a disable and enable. Setters store their field first, because ApplyBodySettings
 * reads the fields and returns at once when there is no state.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/Transform.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

namespace engine {

Rigidbody::Rigidbody() = default;

// A copy starts at rest, with its own Bullet body once enabled.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Component(other),
      mass_(other.mass_),
      drag_(other.drag_),
      angularDrag_(other.angularDrag_),
      useGravity_(other.useGravity_),
      isKinematic_(other.isKinematic_),
      constraints_(other.constraints_),
      detection_(other.detection_),
      maxLinearVelocity_(other.maxLinearVelocity_) {}

// BodyState points back to this object, so the body has to leave the world while its owner still
// exists.
Rigidbody::~Rigidbody() {
  if (state_) PhysicsWorld::Get().RemoveBody(this);
}

void Rigidbody::OnEnable() { PhysicsWorld::Get().AddBody(this); }

void Rigidbody::OnDisable() { PhysicsWorld::Get().RemoveBody(this); }

void Rigidbody::SetMass(float mass) {
  // The floor keeps the mass above zero, since AddForce divides by it and Bullet treats zero mass
  // as immovable.
  mass_ = std::max(mass, 1e-4f);
  PhysicsWorld::Get().ApplyBodySettings(this);
}

void Rigidbody::SetDrag(float drag) {
  drag_ = std::max(drag, 0.0f);
  PhysicsWorld::Get().ApplyBodySettings(this);
}

void Rigidbody::SetAngularDrag(float drag) {
  angularDrag_ = std::max(drag, 0.0f);
  PhysicsWorld::Get().ApplyBodySettings(this);
}

void Rigidbody::SetUseGravity(bool use) {
  useGravity_ = use;
  PhysicsWorld::Get().ApplyBodySettings(this);
  // A sleeping body is not integrated, so without this it would hang still after gravity is turned
  // on.
  WakeUp();
}

void Rigidbody::SetIsKinematic(bool kinematic) {
  if (isKinematic_ == kinematic) return;
  // The flag must change before SetKinematic, which re-adds the body using settings read from it.
  isKinematic_ = kinematic;
  PhysicsWorld::Get().SetKinematic(this);
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
  constraints_ = constraints;
  PhysicsWorld::Get().ApplyBodySettings(this);
  WakeUp();
}

void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode mode) {
  detection_ = mode;
  PhysicsWorld::Get().ApplyBodySettings(this);
}

// ApplyBodySettings does not read this limit, so nothing is pushed to Bullet here.
void Rigidbody::SetMaxLinearVelocity(float speed) { maxLinearVelocity_ = std::max(speed, 0.0f); }

Vector3 Rigidbody::velocity() const { return state_ ? FromBt(state_->body->getLinearVelocity()) : velocity_; }

void Rigidbody::SetVelocity(const Vector3& v) {
  velocity_ = v;
  if (!state_ || isKinematic_) return;
  // The linear factor is 0 on frozen axes, so a velocity set along one is dropped.
  state_->body->setLinearVelocity(ToBt(v) * state_->body->getLinearFactor());
  state_->body->activate();
}

Vector3 Rigidbody::angularVelocity() const {
  return state_ ? FromBt(state_->body->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vector3& w) {
  angularVelocity_ = w;
  if (!state_ || isKinematic_) return;
  state_->body->setAngularVelocity(ToBt(w) * state_->body->getAngularFactor());
  state_->body->activate();
}

// In the world this is Bullet's pose, so a Transform change shows only after the next sync.
Vector3 Rigidbody::position() const {
  if (!state_) return transform()->position();
  return FromBt(state_->body->getWorldTransform().getOrigin());
}

Quaternion Rigidbody::rotation() const {
  if (!state_) return transform()->rotation();
  const btQuaternion q = state_->body->getWorldTransform().getRotation();
  return {q.x(), q.y(), q.z(), q.w()};
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
  if (isKinematic_) return;
  if (!state_) {
    // Not simulated yet: only instant changes can be kept.
    if (mode == ForceMode::Impulse) velocity_ += force / mass_;
    else if (mode == ForceMode::VelocityChange) velocity_ += force;
    return;
  }
  btRigidBody* body = state_->body.get();
  const btVector3 f = ToBt(force);
  switch (mode) {
    case ForceMode::Force: body->applyCentralForce(f); break;
    // Bullet divides by mass, so multiplying first cancels it: 3 on a body of mass 2 is applied as
    // 6 and accelerates it by 3.
    case ForceMode::Acceleration: body->applyCentralForce(f * mass_); break;
    case ForceMode::Impulse: body->applyCentralImpulse(f); break;
    case ForceMode::VelocityChange: body->applyCentralImpulse(f * mass_); break;
  }
  body->activate();
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
  // Unlike AddForce, nothing is kept for a body outside the world, not even an impulse.
  if (isKinematic_ || !state_) return;
  btRigidBody* body = state_->body.get();
  const btVector3 t = ToBt(torque);
  switch (mode) {
    case ForceMode::Force: body->applyTorque(t); break;
    case ForceMode::Impulse: body->applyTorqueImpulse(t); break;
    // Per unit of inertia: turn the wanted change into a torque through it.
    case ForceMode::Acceleration: body->applyTorque(body->getInvInertiaTensorWorld().inverse() * t); break;
    case ForceMode::VelocityChange: body->applyTorqueImpulse(body->getInvInertiaTensorWorld().inverse() * t); break;
  }
  body->activate();
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode) {
  if (isKinematic_ || !state_) {
    AddForce(force, mode);
    return;
  }
  btRigidBody* body = state_->body.get();
  const btVector3 f = ToBt(force);
  // Bullet wants the offset from the centre of mass in world axes; a non-zero offset can also turn
  // the body.
  const btVector3 rel = ToBt(position) - body->getCenterOfMassPosition();
  switch (mode) {
    case ForceMode::Force: body->applyForce(f, rel); break;
    case ForceMode::Acceleration: body->applyForce(f * mass_, rel); break;
    case ForceMode::Impulse: body->applyImpulse(f, rel); break;
    case ForceMode::VelocityChange: body->applyImpulse(f * mass_, rel); break;
  }
  body->activate();
}

void Rigidbody::AddExplosionForce(float force, const Vector3& position, float radius, float upwardsModifier,
                                  ForceMode mode) {
  if (isKinematic_) return;
  Vector3 nearest = this->position();
  if (state_) {
    btVector3 mn, mx;
    state_->body->getAabb(mn, mx);
    // Clamping the blast point to the body's bounds gives the closest point of the box, or the
    // blast point itself when it lies inside.
    nearest = Vector3::Max(FromBt(mn), Vector3::Min(position, FromBt(mx)));
  }
  const float distance = Vector3::Distance(nearest, position);
  if (radius > 0.0f && distance > radius) return;
  // Falls off linearly: radius 10 and distance 2.5 leave 0.75 of the force. A radius of zero or
  // less means no falloff and no range limit.
  const float falloff = radius > 0.0f ? 1.0f - distance / radius : 1.0f;
  // Lowering the centre tilts the push upwards; distance and falloff still use the real position.
  const Vector3 centre = position - Vector3::up() * upwardsModifier;
  Vector3 dir = (nearest - centre).normalized();
  // With the blast inside the bounds and no upward shift, nearest equals centre and gives no
  // direction, so the body's position is tried, then straight up.
  if (dir == Vector3::zero()) dir = (this->position() - centre).normalized();
  if (dir == Vector3::zero()) dir = Vector3::up();
  AddForceAtPosition(dir * (force * falloff), nearest, mode);
}

void Rigidbody::MovePosition(const Vector3& position) {
  if (!state_) {
    transform()->SetPosition(position);
    return;
  }
  state_->movePosition = position;
  state_->hasMovePosition = true;
  // Clears the synced flag, as the next sync could otherwise skip the move when no transform has
  // changed. A second call before that sync replaces the first.
  PhysicsWorld::Get().NoteMoveRequest();
}

void Rigidbody::MoveRotation(const Quaternion& rotation) {
  if (!state_) {
    transform()->SetRotation(rotation);
    return;
  }
  state_->moveRotation = rotation.normalized();
  state_->hasMoveRotation = true;
  PhysicsWorld::Get().NoteMoveRequest();
}

void Rigidbody::Sleep() {
  // Kinematic bodies are held in DISABLE_DEACTIVATION, so they are left out here and IsSleeping
  // stays false for them.
  if (!state_ || isKinematic_) return;
  state_->body->setLinearVelocity(btVector3(0, 0, 0));
  state_->body->setAngularVelocity(btVector3(0, 0, 0));
  state_->body->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
  if (state_ && !isKinematic_) state_->body->activate(true);
}

bool Rigidbody::IsSleeping() const {
  return state_ != nullptr && state_->body->getActivationState() == ISLAND_SLEEPING;
}

}  // namespace engine
