/*
 * Forwards the gravity setting to the PhysicsWorld2D singleton, which holds the value and the
 * Box2D world.
 */
#include "engine/physics2d/Physics2D.h"

#include "engine/physics2d/PhysicsWorld2D.h"

namespace engine {

Vector2 Physics2D::gravity() { return PhysicsWorld2D::Get().gravity(); }

void Physics2D::SetGravity(const Vector2& gravity) { PhysicsWorld2D::Get().SetGravity(gravity); }

}  // namespace engine
