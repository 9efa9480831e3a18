#pragma once
// A circle of `radius` around `offset`, in the object's local units; the
// larger of the two scale axes stretches it.
#include "engine/physics2d/Collider2D.h"

namespace engine {

class CircleCollider2D : public Collider2D {
 public:
  float radius() const { return radius_; }
  void SetRadius(float radius);
  b2Fixture* AddFixture(b2Body* body, const ShapePlacement2D& placement) const override;

 private:
  float radius_ = 50.0f;
};

}  // namespace engine
