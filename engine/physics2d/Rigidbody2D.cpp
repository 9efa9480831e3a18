/*
 * Holds a 2D body's settings and passes them, with forces and speeds, to its Box2D body. While
 * state_ exists the Box2D body has the current motion and is read directly; without it the stored
 * velocities stand in, and the world loads them on enabling and saves them on disabling. Callers
 * use root units and degrees, Box2D metres and radians, so values are converted on each crossing.
 */
#include "engine/physics2d/Rigidbody2D.h"

#include "engine/core/Transform.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/PhysicsWorld2D.h"

#include <box2d/box2d.h>

#include <algorithm>

namespace engine {

namespace {

constexpr float kPpm = Physics2D::kPixelsPerMeter;

}  // namespace

Rigidbody2D::Rigidbody2D() = default;

// A copy starts at rest, with its own Box2D body once enabled.
Rigidbody2D::Rigidbody2D(const Rigidbody2D& other)
    : Component(other),
      type_(other.type_),
      gravityScale_(other.gravityScale_),
      mass_(other.mass_),
      freezeRotation_(other.freezeRotation_) {}

Rigidbody2D::~Rigidbody2D() {
  // Takes the body out of the world if it is still registered, since the world holds plain
  // pointers to its state.
  if (state_) PhysicsWorld2D::Get().RemoveBody(this);
}

void Rigidbody2D::OnEnable() { PhysicsWorld2D::Get().AddBody(this); }

void Rigidbody2D::OnDisable() { PhysicsWorld2D::Get().RemoveBody(this); }

// Like the other setters below, stores the value first, because ApplyBodySettings reads it from
// the component and does nothing while there is no state.
void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
  type_ = type;
  PhysicsWorld2D::Get().ApplyBodySettings(this);
}

void Rigidbody2D::SetGravityScale(float scale) {
  gravityScale_ = scale;
  PhysicsWorld2D::Get().ApplyBodySettings(this);
}

void Rigidbody2D::SetMass(float mass) {
  // Kept above zero because AddForce divides by it.
  mass_ = std::max(mass, 1e-4f);
  PhysicsWorld2D::Get().ApplyBodySettings(this);
}

void Rigidbody2D::SetFreezeRotation(bool freeze) {
  freezeRotation_ = freeze;
  PhysicsWorld2D::Get().ApplyBodySettings(this);
}

Vector2 Rigidbody2D::velocity() const {
  if (!state_) return velocity_;
  const b2Vec2 v = state_->body->GetLinearVelocity();
  return {v.x * kPpm, v.y * kPpm};
}

void Rigidbody2D::SetVelocity(const Vector2& v) {
  // Stored as well, so a velocity set before enabling reaches the body in AddBody.
  velocity_ = v;
  if (state_) state_->body->SetLinearVelocity(b2Vec2(v.x / kPpm, v.y / kPpm));
}

float Rigidbody2D::angularVelocity() const {
  return state_ ? state_->body->GetAngularVelocity() * Mathf::Rad2Deg : angularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  angularVelocity_ = degreesPerSecond;
  if (state_) state_->body->SetAngularVelocity(degreesPerSecond * Mathf::Deg2Rad);
}

Vector2 Rigidbody2D::position() const {
  if (!state_) {
    const Vector3 p = transform()->position();
    return {p.x, p.y};
  }
  const b2Vec2 p = state_->body->GetPosition();
  return {p.x * kPpm, p.y * kPpm};
}

void Rigidbody2D::AddForce(const Vector2& force, ForceMode2D mode) {
  if (!state_) {
    // An impulse of 100 on mass 2 adds 50 units per second, as it would on a live body. A
    // continuous force needs a step to act over and is dropped.
    if (mode == ForceMode2D::Impulse) velocity_ += force / mass_;
    return;
  }
  const b2Vec2 f(force.x / kPpm, force.y / kPpm);
  // A force acts over the next step and must be added again for each one; an impulse changes the
  // velocity at once. Passing true wakes a sleeping body.
  if (mode == ForceMode2D::Force) state_->body->ApplyForceToCenter(f, true);
  else state_->body->ApplyLinearImpulseToCenter(f, true);
}

// A body outside the world does not count as sleeping.
bool Rigidbody2D::IsSleeping() const { return state_ != nullptr && !state_->body->IsAwake(); }

void Rigidbody2D::WakeUp() {
  if (state_) state_->body->SetAwake(true);
}

}  // namespace engine
