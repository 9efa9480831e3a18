#pragma once
// The Bullet subclasses the physics world runs on, and the conversions
// between our types and Bullet's. Internal to the physics room.
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/BulletIncludes.h"

#include <array>
#include <cmath>
#include <vector>

namespace engine {

class PhysicsWorld;

// Tags in btCollisionObject::userIndex telling what userPointer holds.
inline constexpr int kColliderTag = 1;
inline constexpr int kBodyTag = 2;

inline btVector3 ToBt(const Vector3& v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
inline btTransform PoseOf(const Transform* t) { return btTransform(ToBt(t->rotation()), ToBt(t->position())); }

inline bool Near(const Vector3& a, const Vector3& b) { return (a - b).sqrMagnitude() < 1e-10f; }
inline bool Near(const Quaternion& a, const Quaternion& b) { return std::fabs(Quaternion::Dot(a, b)) > 1.0f - 1e-7f; }

// Tight bounds of the moving objects, worked out once a step by the world's
// bounds pass and read again by every pair a mover is in. An object's slot
// is its userIndex2; an entry counts only in the step that wrote it.
struct MoverBounds {
  struct Entry {
    btVector3 mn, mx;
    uint32_t step = 0;
  };
  std::vector<Entry> entries;
  uint32_t step = 1;

  const Entry* Find(const btCollisionObject& o) const {
    const int slot = o.getUserIndex2();
    if (slot < 0 || static_cast<size_t>(slot) >= entries.size()) return nullptr;
    const Entry& e = entries[static_cast<size_t>(slot)];
    return e.step == step ? &e : nullptr;
  }
};

// Pairing rules that do not change while objects stay in the world; layers
// are checked per step (they may change at any time).
class PairFilter final : public btOverlapFilterCallback {
 public:
  explicit PairFilter(const PhysicsWorld& world) : world_(world) {}
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;

 private:
  const PhysicsWorld& world_;
};

// Asks the world's pairing rules, and runs the narrowphase only for pairs
// whose current bounds meet (see NearCallback in BulletWorld.cpp).
class Dispatcher final : public btCollisionDispatcher {
 public:
  Dispatcher(btCollisionConfiguration* config, const PhysicsWorld& world);
  bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override;

  const MoverBounds* moverBounds = nullptr;  // the world's, once it exists
  btManifoldArray manifolds;                 // scratch for the near callback

 private:
  const PhysicsWorld& world_;
};

// Bullet walks every collision object several times a step (islands, bounds,
// kinematic state), though a level is mostly static boxes that never move,
// and predicts every body's pose for sweeps only continuous bodies use. This
// island manager and world visit only what is not static.
class IslandManager final : public btSimulationIslandManager {
 public:
  explicit IslandManager(const std::vector<btCollisionObject*>& movers) : movers_(movers) {}
  void updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) override;
  void storeIslandActivationState(btCollisionWorld* world) override;

 private:
  const std::vector<btCollisionObject*>& movers_;
};

class DynamicsWorld final : public btDiscreteDynamicsWorld {
 public:
  DynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                btCollisionConfiguration* config);

  void addCollisionObject(btCollisionObject* o, int group, int mask) override;
  void addRigidBody(btRigidBody* body) override;
  void addRigidBody(btRigidBody* body, int group, int mask) override;
  void removeCollisionObject(btCollisionObject* o) override;
  void removeRigidBody(btRigidBody* body) override;

  // A static object pairs only with what moves. Bullet would search the
  // whole tree for it (with the last level's pieces still there while a
  // new one is laid); it is entered without that search and tested against
  // the movers alone, which are few.
  void addStaticObject(btCollisionObject* o);

  const MoverBounds* moverBounds() const { return &bounds_; }

  int stepSimulation(btScalar dt, int maxSubSteps, btScalar fixedStep) override;

  // Bounds of moving objects only: static ones are refreshed when game code
  // moves them. Only continuous bodies need bounds spanning the whole step.
  // A moving body's broadphase box reaches a few steps ahead along its
  // motion and is kept while the body stays inside it: refitting Bullet's
  // tree and querying it again each step cost most of a falling block.
  void updateAabbs() override;

 protected:
  void saveKinematicState(btScalar dt) override;
  // The predicted pose only feeds the sweep of continuous bodies; the rest
  // keep their current pose as the interpolated one.
  void predictUnconstraintMotion(btScalar dt) override;
  void createPredictiveContacts(btScalar dt) override;

 private:
  bool Swept(const btRigidBody& body) const {
    return getDispatchInfo().m_useContinuous && body.getCcdSquareMotionThreshold() > 0.0f;
  }
  void FindMovers();

  // The fraction of a velocity kept over dt under a damping, for the last
  // few pairs asked.
  class DampingCache {
   public:
    btScalar Kept(btScalar damping, btScalar dt);

   private:
    struct Entry {
      btScalar damping = -1.0f, dt = 0.0f, kept = 1.0f;
    };
    std::array<Entry, 4> entries_{};
    size_t next_ = 0;
  };

  static constexpr btScalar kLeadSteps = 4;
  DampingCache damping_;
  MoverBounds bounds_;
  btScalar stepTime_ = 1.0f / 50.0f;
  std::vector<btCollisionObject*> movers_;  // not static, in world order
  bool moversDirty_ = true;
  std::vector<btRigidBody*> swept_;
  IslandManager islands_;
};

// Broadphase boxes of moving bodies reach ahead, so a pair may be listed
// while its objects are apart: only pairs whose current bounds meet run the
// narrowphase. Points left from an earlier touch go, as Bullet would drop
// them for the distance. Wants a Dispatcher.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);

}  // namespace engine
