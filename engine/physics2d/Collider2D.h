#pragma once
// Base of the 2D colliders. Sizes are in the object's local units, scaled by
// its scale relative to the root (a canvas's own scale does not count).
// Without a Rigidbody2D on its object or above, a collider is static.
#include "engine/core/Component.h"
#include "engine/math/Vector2.h"

#include <memory>

class b2Body;
class b2Fixture;

namespace engine {

class Rigidbody2D;
struct Collider2DState;

// Where a collider's object sits on its body: origin in the body's frame
// (metres), turn relative to the body (radians), scale relative to the root.
struct ShapePlacement2D {
  Vector2 origin;
  float angle = 0.0f;
  Vector2 scale{1.0f, 1.0f};
  // A point of the object's local space (root units) in the body's frame, metres.
  Vector2 ToBody(const Vector2& local) const;
};

class Collider2D : public Component {
 public:
  Collider2D();
  Collider2D(const Collider2D& other);
  ~Collider2D() override;

  const Vector2& offset() const { return offset_; }
  void SetOffset(const Vector2& offset);
  // Sensors report nothing yet; they only stop taking part in contacts.
  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger);
  Rigidbody2D* attachedRigidbody() const;

  void OnEnable() override;
  void OnDisable() override;

  // ---- used by the 2D world ----
  // Adds this collider's fixture to `body`; returns it.
  virtual b2Fixture* AddFixture(b2Body* body, const ShapePlacement2D& placement) const = 0;
  Collider2DState* state() const { return state_.get(); }

 protected:
  void ShapeChanged();

 private:
  friend class PhysicsWorld2D;
  Vector2 offset_;
  bool isTrigger_ = false;
  std::unique_ptr<Collider2DState> state_;  // never copied
};

}  // namespace engine
