/*
 * Static front door to the one PhysicsWorld: calls forward to it and keep no state here, and only
 * the layer calls check their arguments first.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

Vector3 Physics::gravity() { return PhysicsWorld::Get().gravity(); }

void Physics::SetGravity(const Vector3& gravity) { PhysicsWorld::Get().SetGravity(gravity); }

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  // A bad index is logged and leaves the matrix as it was.
  if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) {
    Log::Error("IgnoreLayerCollision: layers {} and {} must lie in 0..31", layer1, layer2);
    return;
  }
  PhysicsWorld::Get().IgnoreLayerCollision(layer1, layer2, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
  // Out of range reads as not ignored, silently: (32, 0) gives false.
  if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) return false;
  return !PhysicsWorld::Get().LayersCollide(layer1, layer2);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers, RaycastHit* hit) {
  // With a null hit the world stops at the first accepted collider, not necessarily the nearest.
  return PhysicsWorld::Get().Raycast(origin, direction, maxDistance, layerMask, triggers, hit);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers) {
  return PhysicsWorld::Get().Raycast(origin, direction, maxDistance, layerMask, triggers, hit);
}

// Returns early when no transform changed and no static waits to enter.
void Physics::SyncTransforms() { PhysicsWorld::Get().SyncTransforms(); }

}  // namespace engine
