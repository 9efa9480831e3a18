#pragma once
// The Box2D world behind Rigidbody2D and the 2D colliders. Internal to the
// physics2d room.
#include "engine/math/Vector2.h"
#include "engine/physics2d/Collider2D.h"

#include <cstdint>
#include <memory>
#include <vector>

class b2Body;
class b2Fixture;
class b2World;

namespace engine {

class Rigidbody2D;
class Transform;

struct Collider2DState {
  Collider2D* owner = nullptr;
  Transform* transform = nullptr;
  b2Body* ownBody = nullptr;  // a static collider's own body
  b2Fixture* fixture = nullptr;
  Rigidbody2D* body = nullptr;  // the body it moves with, if any
  ShapePlacement2D placement;
  uint32_t seenCount = 0;
  int listIndex = -1;  // place in the world's static list
};

struct Body2DState {
  Rigidbody2D* owner = nullptr;
  Transform* transform = nullptr;
  b2Body* body = nullptr;
  std::vector<Collider2D*> parts;
  uint32_t seenCount = 0;
  float z = 0.0f;  // depth in the root's space, kept as it was
};

class PhysicsWorld2D {
 public:
  static PhysicsWorld2D& Get();

  void AddCollider(Collider2D* collider);
  void RemoveCollider(Collider2D* collider);
  void RebuildCollider(Collider2D* collider);

  void AddBody(Rigidbody2D* body);
  void RemoveBody(Rigidbody2D* body);
  void ApplyBodySettings(Rigidbody2D* body);

  void SyncTransforms();
  void Step(float dt);

  Vector2 gravity() const { return gravity_; }
  void SetGravity(const Vector2& g);

  // Drops every Box2D object and restores the default settings.
  void Clear();

 private:
  PhysicsWorld2D();
  void Build(Collider2D* collider);
  void Unbuild(Collider2D* collider);
  void ApplyMass(Body2DState& body);
  bool Remeasure(Collider2DState& state);  // true if the shape must be rebuilt
  Rigidbody2D* FindBodyFor(const Collider2D* collider) const;

  std::unique_ptr<b2World> world_;
  std::vector<Collider2DState*> statics_;
  std::vector<Body2DState*> bodies_;
  Vector2 gravity_{0.0f, -9.81f};
};

}  // namespace engine
