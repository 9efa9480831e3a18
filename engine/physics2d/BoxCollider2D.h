#pragma once
// A box of `size` around `offset`, in the object's local units.
#include "engine/physics2d/Collider2D.h"

namespace engine {

class BoxCollider2D : public Collider2D {
 public:
  const Vector2& size() const { return size_; }
  void SetSize(const Vector2& size);
  b2Fixture* AddFixture(b2Body* body, const ShapePlacement2D& placement) const override;

 private:
  Vector2 size_{100.0f, 100.0f};
};

}  // namespace engine
