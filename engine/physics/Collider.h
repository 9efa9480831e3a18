#pragma once
// Base of every 3D collider. Without a Rigidbody on its object (or a parent)
// a collider is static: moving its transform moves it. The Bullet objects
// behind it are made on enable and dropped on disable, so a copy of a
// collider starts with none of its original's.
#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/math/Vector3.h"

#include <memory>

class btCollisionShape;

namespace engine {

class Rigidbody;
struct ColliderState;

class Collider : public Component {
 public:
  Collider();
  Collider(const Collider& other);
  ~Collider() override;

  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger);

  // The registered body this collider moves with (on its object or above).
  Rigidbody* attachedRigidbody() const;
  // World-space box around the collider; empty while it is not simulated.
  Bounds bounds() const;

  void OnEnable() override;
  void OnDisable() override;

  // ---- used by the physics world ----
  // A new shape for the given world scale, and its centre in the object's
  // local frame already multiplied by that scale.
  virtual std::unique_ptr<btCollisionShape> CreateShape(const Vector3& worldScale, Vector3* scaledCenter) const = 0;
  // Refits `shape` in place (cheaper, and keeps its contacts); false when a
  // new one is needed.
  virtual bool ResizeShape(btCollisionShape* /*shape*/, const Vector3& /*worldScale*/,
                           Vector3* /*scaledCenter*/) const {
    return false;
  }
  ColliderState* state() const { return state_.get(); }

 protected:
  // Shapes call this when their geometry changed.
  void ShapeChanged();

 private:
  friend class PhysicsWorld;
  bool isTrigger_ = false;
  std::unique_ptr<ColliderState> state_;  // never copied
};

}  // namespace engine
