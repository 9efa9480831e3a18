#pragma once
// A 2D body moving the transform (or rect transform) it sits on. Colliders
// on its object and on children without a body of their own move with it.
// Writing the transform moves the body there, keeping its velocity.
#include "engine/core/Component.h"
#include "engine/math/Vector2.h"

#include <memory>

namespace engine {

struct Body2DState;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
enum class ForceMode2D { Force, Impulse };

class Rigidbody2D : public Component {
 public:
  Rigidbody2D();
  Rigidbody2D(const Rigidbody2D& other);
  ~Rigidbody2D() override;

  RigidbodyType2D bodyType() const { return type_; }
  void SetBodyType(RigidbodyType2D type);
  // 0 lets the body float on with the velocity it has.
  float gravityScale() const { return gravityScale_; }
  void SetGravityScale(float scale);
  float mass() const { return mass_; }
  void SetMass(float mass);
  bool freezeRotation() const { return freezeRotation_; }
  void SetFreezeRotation(bool freeze);

  // In the root's units per second.
  Vector2 velocity() const;
  void SetVelocity(const Vector2& v);
  // Degrees per second, counter-clockwise on screen.
  float angularVelocity() const;
  void SetAngularVelocity(float degreesPerSecond);
  // Where the simulation has the body, in the root's units.
  Vector2 position() const;

  // Force in mass times the root's units per second squared.
  void AddForce(const Vector2& force, ForceMode2D mode = ForceMode2D::Force);

  bool IsSleeping() const;
  void WakeUp();

  void OnEnable() override;
  void OnDisable() override;

  Body2DState* state() const { return state_.get(); }

 private:
  friend class PhysicsWorld2D;
  RigidbodyType2D type_ = RigidbodyType2D::Dynamic;
  float gravityScale_ = 1.0f;
  float mass_ = 1.0f;
  bool freezeRotation_ = false;
  Vector2 velocity_;  // kept while not simulated
  float angularVelocity_ = 0.0f;
  std::unique_ptr<Body2DState> state_;  // never copied
};

}  // namespace engine
