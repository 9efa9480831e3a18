#pragma once
// Bullet's headers are not warning-clean under -Wall -Wextra; keep their
// noise out of our build. Only the physics room's sources include this.
#pragma GCC system_header
#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
