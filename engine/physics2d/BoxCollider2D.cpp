/*
 * Turns a box size into a Box2D polygon fixture, converting local units to metres in the body's
 * frame; a new size rebuilds a live fixture.
 */
#include "engine/physics2d/BoxCollider2D.h"

#include "engine/physics2d/Physics2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

namespace engine {

void BoxCollider2D::SetSize(const Vector2& size) {
  size_ = size;
  ShapeChanged();
}

b2Fixture* BoxCollider2D::AddFixture(b2Body* body, const ShapePlacement2D& placement) const {
  const float ppm = Physics2D::kPixelsPerMeter;
  // Half extents in metres: 100 units at scale -2 give 1. The floor keeps a zero size from
  // collapsing the polygon.
  const float hx = std::max(std::fabs(size_.x * placement.scale.x) * 0.5f / ppm, 0.005f);
  const float hy = std::max(std::fabs(size_.y * placement.scale.y) * 0.5f / ppm, 0.005f);
  const Vector2 c = placement.ToBody(offset());
  b2PolygonShape box;
  box.SetAsBox(hx, hy, b2Vec2(c.x, c.y), placement.angle);
  b2FixtureDef def;
  def.shape = &box;
  def.density = 1.0f;
  def.friction = 0.4f;
  return body->CreateFixture(&def);
}

}  // namespace engine
