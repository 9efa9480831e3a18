/*
 * Turns a radius into a Box2D circle fixture in the body's frame; a new radius rebuilds a live
 * one.
 */
#include "engine/physics2d/CircleCollider2D.h"

#include "engine/physics2d/Physics2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

namespace engine {

void CircleCollider2D::SetRadius(float radius) {
  radius_ = radius;
  ShapeChanged();
}

b2Fixture* CircleCollider2D::AddFixture(b2Body* body, const ShapePlacement2D& placement) const {
  const float scale = std::max(std::fabs(placement.scale.x), std::fabs(placement.scale.y));
  const Vector2 c = placement.ToBody(offset());
  b2CircleShape circle;
  // Radius 50 at scale (1, -2) becomes 50 * 2 / 100 = 1 metre; zero is raised to 0.005.
  circle.m_radius = std::max(std::fabs(radius_) * scale / Physics2D::kPixelsPerMeter, 0.005f);
  circle.m_p.Set(c.x, c.y);
  b2FixtureDef def;
  def.shape = &circle;
  def.density = 1.0f;
  def.friction = 0.4f;
  return body->CreateFixture(&def);
}

}  // namespace engine
