#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BulletIncludes.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

namespace {

// Tags in btCollisionObject::userIndex telling what userPointer holds.
constexpr int kColliderTag = 1;
constexpr int kBodyTag = 2;
// Contact points closer than this count as touching; Bullet keeps points a
// little apart too, which would report touches that never happen.
constexpr float kTouchDistance = 0.01f;
// Ray casts with no length limit still need an end point.
constexpr float kLongestRay = 1.0e5f;

btVector3 ToBt(const Vector3& v) { return {v.x, v.y, v.z}; }
Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion ToBt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

bool Near(const Vector3& a, const Vector3& b) { return (a - b).sqrMagnitude() < 1e-10f; }
bool Near(const Quaternion& a, const Quaternion& b) { return std::fabs(Quaternion::Dot(a, b)) > 1.0f - 1e-7f; }

// Pairing rules that do not change while objects stay in the world; layers
// are checked per step (they may change at any time).
class PairFilter final : public btOverlapFilterCallback {
 public:
  explicit PairFilter(const PhysicsWorld& world) : world_(world) {}
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
    auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
    return world_.ShouldPair(world_.Describe(a), world_.Describe(b));
  }

 private:
  const PhysicsWorld& world_;
};

struct MoverBounds;

class Dispatcher final : public btCollisionDispatcher {
 public:
  Dispatcher(btCollisionConfiguration* config, const PhysicsWorld& world)
      : btCollisionDispatcher(config), world_(world) {}
  bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
    return btCollisionDispatcher::needsCollision(a, b) && world_.ShouldTouch(a, b);
  }

  const MoverBounds* moverBounds = nullptr;  // the world's, once it exists

 private:
  const PhysicsWorld& world_;
};

bool DestroyPending(const GameObject* o) {
  for (; o != nullptr; o = o->parentObject()) {
    if (o->destroyRequested()) return true;
  }
  return false;
}

// Still simulated, and not on its way out.
bool Live(const Collider* c) {
  return c != nullptr && c->state() != nullptr && !c->destroyRequested() && !DestroyPending(c->gameObject());
}

btTransform PoseOf(const Transform* t) { return btTransform(ToBt(t->rotation()), ToBt(t->position())); }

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

// An object's bounds at its current pose, grown by the contact threshold as
// Bullet grows them. Static objects have exactly these in the broadphase.
void TightBounds(const btCollisionObject& o, btVector3& mn, btVector3& mx, const MoverBounds* known = nullptr) {
  if (o.isStaticObject() && !o.isKinematicObject()) {
    mn = o.getBroadphaseHandle()->m_aabbMin;
    mx = o.getBroadphaseHandle()->m_aabbMax;
    return;
  }
  if (known != nullptr) {
    if (const MoverBounds::Entry* e = known->Find(o)) {
      mn = e->mn;
      mx = e->mx;
      return;
    }
  }
  o.getCollisionShape()->getAabb(o.getWorldTransform(), mn, mx);
  const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
  mn -= threshold;
  mx += threshold;
}

bool Inside(const btVector3& mn, const btVector3& mx, const btVector3& outerMin, const btVector3& outerMax) {
  return mn.x() >= outerMin.x() && mn.y() >= outerMin.y() && mn.z() >= outerMin.z() && mx.x() <= outerMax.x() &&
         mx.y() <= outerMax.y() && mx.z() <= outerMax.z();
}

// Broadphase boxes of moving bodies reach ahead, so a pair may be listed
// while its objects are apart: only pairs whose current bounds meet run the
// narrowphase. Points left from an earlier touch go, as Bullet would drop
// them for the distance.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
  const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  const MoverBounds* known = static_cast<const Dispatcher&>(dispatcher).moverBounds;
  btVector3 aMin, aMax, bMin, bMax;
  TightBounds(*a, aMin, aMax, known);
  TightBounds(*b, bMin, bMax, known);
  if (TestAabbAgainstAabb2(aMin, aMax, bMin, bMax)) {
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
    return;
  }
  if (pair.m_algorithm == nullptr) return;
  static btManifoldArray manifolds;
  manifolds.resize(0);
  pair.m_algorithm->getAllContactManifolds(manifolds);
  for (int i = 0; i < manifolds.size(); ++i) {
    if (manifolds[i]->getNumContacts() > 0) manifolds[i]->clearManifold();
  }
}

// Bullet walks every collision object several times a step (islands, bounds,
// kinematic state), though a level is mostly static boxes that never move,
// and predicts every body's pose for sweeps only continuous bodies use. This
// island manager and world visit only what is not static.
class IslandManager final : public btSimulationIslandManager {
 public:
  explicit IslandManager(const std::vector<btCollisionObject*>& movers) : movers_(movers) {}

  // Static objects keep the island tag -1 they were made with; only movers
  // are numbered, in world order, as Bullet numbers them.
  void updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) override {
    int index = 0;
    for (btCollisionObject* o : movers_) {
      if (!o->isStaticOrKinematicObject()) o->setIslandTag(index++);
      o->setCompanionId(-1);
      o->setHitFraction(1.0f);
    }
    initUnionFind(index);
    findUnions(dispatcher, world);
  }

  void storeIslandActivationState(btCollisionWorld*) override {
    int index = 0;
    for (btCollisionObject* o : movers_) {
      if (!o->isStaticOrKinematicObject()) {
        o->setIslandTag(getUnionFind().find(index));
        getUnionFind().getElement(index).m_sz = o->getWorldArrayIndex();
        o->setCompanionId(-1);
        ++index;
      } else {
        o->setIslandTag(-1);
        o->setCompanionId(-2);
      }
    }
  }

 private:
  const std::vector<btCollisionObject*>& movers_;
};

class DynamicsWorld final : public btDiscreteDynamicsWorld {
 public:
  DynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                btCollisionConfiguration* config)
      : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config), islands_(movers_) {
    m_islandManager->~btSimulationIslandManager();
    btAlignedFree(m_islandManager);
    m_islandManager = &islands_;
    m_ownsIslandManager = false;
  }

  void addCollisionObject(btCollisionObject* o, int group, int mask) override {
    btDiscreteDynamicsWorld::addCollisionObject(o, group, mask);
    moversDirty_ = true;
  }
  void addRigidBody(btRigidBody* body) override {
    btDiscreteDynamicsWorld::addRigidBody(body);
    moversDirty_ = true;
  }
  void addRigidBody(btRigidBody* body, int group, int mask) override {
    btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
    moversDirty_ = true;
  }
  void removeCollisionObject(btCollisionObject* o) override {
    btDiscreteDynamicsWorld::removeCollisionObject(o);
    moversDirty_ = true;
  }
  void removeRigidBody(btRigidBody* body) override {
    btDiscreteDynamicsWorld::removeRigidBody(body);
    moversDirty_ = true;
  }

  // A static object pairs only with what moves. Bullet would search the
  // whole tree for it (with the last level's pieces still there while a
  // new one is laid); it is entered without that search and tested against
  // the movers alone, which are few.
  void addStaticObject(btCollisionObject* o) {
    auto* tree = static_cast<btDbvtBroadphase*>(getBroadphase());
    tree->m_deferedcollide = true;
    btDiscreteDynamicsWorld::addCollisionObject(o, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    tree->m_deferedcollide = false;
    if (moversDirty_) FindMovers();
    btBroadphaseProxy* fresh = o->getBroadphaseHandle();
    if (fresh == nullptr) return;
    const btDbvtVolume box = btDbvtVolume::FromMM(fresh->m_aabbMin, fresh->m_aabbMax);
    for (btCollisionObject* mover : movers_) {
      auto* proxy = static_cast<btDbvtProxy*>(mover->getBroadphaseHandle());
      if (proxy == nullptr || proxy->leaf == nullptr || !Intersect(proxy->leaf->volume, box)) continue;
      tree->getOverlappingPairCache()->addOverlappingPair(proxy, fresh);
      ++tree->m_newpairs;
    }
  }

  const MoverBounds* moverBounds() const { return &bounds_; }

  int stepSimulation(btScalar dt, int maxSubSteps, btScalar fixedStep) override {
    if (moversDirty_) FindMovers();
    if (dt > 0.0f) stepTime_ = maxSubSteps > 0 ? fixedStep : dt;
    return btDiscreteDynamicsWorld::stepSimulation(dt, maxSubSteps, fixedStep);
  }

  // Bounds of moving objects only: static ones are refreshed when game code
  // moves them. Only continuous bodies need bounds spanning the whole step.
  // A moving body's broadphase box reaches a few steps ahead along its
  // motion and is kept while the body stays inside it: refitting Bullet's
  // tree and querying it again each step cost most of a falling block.
  void updateAabbs() override {
    if (moversDirty_) FindMovers();
    ++bounds_.step;
    const btScalar lead = kLeadSteps * stepTime_;
    for (btCollisionObject* o : movers_) {
      if (!o->isActive()) continue;
      const btRigidBody* body = btRigidBody::upcast(o);
      if (body != nullptr && Swept(*body)) {
        updateSingleAabb(o);
        continue;
      }
      btVector3 mn, mx;
      TightBounds(*o, mn, mx);
      bounds_.entries[static_cast<size_t>(o->getUserIndex2())] = {mn, mx, bounds_.step};
      if ((mx - mn).length2() >= btScalar(1e12)) {
        updateSingleAabb(o);  // lets Bullet retire an object that blew up
        continue;
      }
      btBroadphaseProxy* proxy = o->getBroadphaseHandle();
      btVector3 fatMin = proxy->m_aabbMin, fatMax = proxy->m_aabbMax;
      if (!Inside(mn, mx, fatMin, fatMax)) {
        fatMin = mn;
        fatMax = mx;
        if (body != nullptr) {
          const btVector3 ahead = body->getLinearVelocity() * lead;
          for (int k = 0; k < 3; ++k) (ahead[k] < 0 ? fatMin[k] : fatMax[k]) += ahead[k];
        }
      }
      // Called even when unchanged: Bullet moves objects it does not hear
      // from to its static tree, and back at a price.
      m_broadphasePairCache->setAabb(proxy, fatMin, fatMax, m_dispatcher1);
    }
  }

 protected:
  void saveKinematicState(btScalar dt) override {
    if (moversDirty_) FindMovers();
    for (btCollisionObject* o : movers_) {
      btRigidBody* body = btRigidBody::upcast(o);
      if (body != nullptr && body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject()) {
        body->saveKinematicState(dt);
      }
    }
  }

  // The predicted pose only feeds the sweep of continuous bodies; the rest
  // keep their current pose as the interpolated one.
  void predictUnconstraintMotion(btScalar dt) override {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
      btRigidBody* body = m_nonStaticRigidBodies[i];
      if (body->isStaticOrKinematicObject()) continue;
      // Velocities are integrated in the solver. Damping as Bullet applies
      // it, with the powers kept: most bodies share a few drag values.
      const btScalar linear = body->getLinearDamping(), angular = body->getAngularDamping();
      if (linear > 0.0f) body->setLinearVelocity(body->getLinearVelocity() * damping_.Kept(linear, dt));
      if (angular > 0.0f) body->setAngularVelocity(body->getAngularVelocity() * damping_.Kept(angular, dt));
      if (Swept(*body)) body->predictIntegratedTransform(dt, body->getInterpolationWorldTransform());
    }
  }

  void createPredictiveContacts(btScalar dt) override {
    releasePredictiveContacts();
    swept_.clear();
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
      btRigidBody* body = m_nonStaticRigidBodies[i];
      body->setHitFraction(1.0f);
      if (Swept(*body)) swept_.push_back(body);
    }
    if (!swept_.empty()) createPredictiveContactsInternal(swept_.data(), static_cast<int>(swept_.size()), dt);
  }

 private:
  bool Swept(const btRigidBody& body) const {
    return getDispatchInfo().m_useContinuous && body.getCcdSquareMotionThreshold() > 0.0f;
  }

  void FindMovers() {
    movers_.clear();
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
      // Kinematic bodies have no mass, so Bullet flags them static too.
      btCollisionObject* o = m_collisionObjects[i];
      if (!o->isStaticObject() || o->isKinematicObject()) {
        o->setUserIndex2(static_cast<int>(movers_.size()));
        movers_.push_back(o);
      } else {
        o->setUserIndex2(-1);
      }
    }
    bounds_.entries.assign(movers_.size(), {});
    moversDirty_ = false;
  }

  // The fraction of a velocity kept over dt under a damping, for the last
  // few pairs asked.
  class DampingCache {
   public:
    btScalar Kept(btScalar damping, btScalar dt) {
      for (const Entry& e : entries_) {
        if (e.damping == damping && e.dt == dt) return e.kept;
      }
      Entry& e = entries_[next_];
      next_ = (next_ + 1) % entries_.size();
      e = {damping, dt, btPow(btScalar(1) - damping, dt)};
      return e.kept;
    }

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

}  // namespace

// ---- set-up ----

PhysicsWorld& PhysicsWorld::Get() {
  // Never destroyed: objects torn down at exit still unregister from it.
  static PhysicsWorld* world = new PhysicsWorld();
  return *world;
}

PhysicsWorld::PhysicsWorld() {
  layerMask_.fill(~0u);
  CreateWorld();
  Engine::Instance().AddHook(FramePhase::PhysicsStep, [] { Get().Step(Time::fixedDeltaTime); });
  Engine::Instance().resetting.Add([] { Get().Clear(); });
}

void PhysicsWorld::CreateWorld() {
  config_ = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher_ = std::make_unique<Dispatcher>(config_.get(), *this);
  dispatcher_->setNearCallback(&NearCallback);
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  filter_ = std::make_unique<PairFilter>(*this);
  broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(filter_.get());
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  world_ = std::make_unique<DynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
  static_cast<Dispatcher*>(dispatcher_.get())->moverBounds = static_cast<DynamicsWorld*>(world_.get())->moverBounds();
  world_->setGravity(ToBt(gravity_));
  // Static objects stay asleep: their bounds are refreshed only when moved.
  world_->setForceUpdateAllAabbs(false);
  // Stop iterating once the impulses have settled (squared change summed
  // over all contacts); stacks rest exactly as with every iteration run,
  // while cutting iterations instead topples a tower of eight.
  world_->getSolverInfo().m_leastSquaresResidualThreshold = 1e-5f;
}

void PhysicsWorld::DestroyWorld() {
  // The world still reads its objects while it goes.
  world_.reset();
  solver_.reset();
  broadphase_.reset();
  filter_.reset();
  dispatcher_.reset();
  config_.reset();
}

void PhysicsWorld::Clear() {
  DestroyWorld();
  auto drop = [](Collider* c) {
    ColliderState* s = c->state_.get();
    delete s->object;
    delete s->shape;
    c->state_.reset();
  };
  for (ColliderState* s : std::vector<ColliderState*>(statics_)) {
    s->transform->RemoveWatcher();
    drop(s->owner);
  }
  for (BodyState* b : std::vector<BodyState*>(bodies_)) {
    for (Collider* c : b->parts) drop(c);
    for (Collider* c : b->riders) drop(c);
    delete b->body;
    delete b->compound;
    b->owner->state_.reset();
  }
  statics_.clear();
  waitingStatics_.clear();
  bodies_.clear();
  bodyObjects_.clear();
  pairs_.clear();
  nextPairs_.clear();
  touches_.clear();
  contacts_.clear();
  events_.clear();
  gravity_ = Vector3(0.0f, -9.81f, 0.0f);
  layerMask_.fill(~0u);
  Physics::queriesHitTriggers = true;
  CreateWorld();
}

// ---- settings ----

void PhysicsWorld::SetGravity(const Vector3& g) {
  gravity_ = g;
  world_->setGravity(ToBt(g));
  for (BodyState* b : bodies_) {
    if (b->owner->useGravity()) {
      b->body->setGravity(ToBt(g));
      b->body->activate();
    }
  }
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
  const auto ua = static_cast<size_t>(a), ub = static_cast<size_t>(b);
  if (ignore) {
    layerMask_[ua] &= ~(1u << ub);
    layerMask_[ub] &= ~(1u << ua);
  } else {
    layerMask_[ua] |= 1u << ub;
    layerMask_[ub] |= 1u << ua;
  }
}

// ---- pairing rules ----

PhysicsWorld::Side PhysicsWorld::Describe(const btCollisionObject* object) const {
  Side s;
  if (object->getUserIndex() == kBodyTag) {
    auto* b = static_cast<BodyState*>(object->getUserPointer());
    s.body = b;
    s.layer = b->owner->gameObject()->layer();
    s.dynamic = !b->owner->isKinematic();
  } else {
    auto* c = static_cast<ColliderState*>(object->getUserPointer());
    s.collider = c->owner;
    s.body = c->body ? c->body->state() : nullptr;
    s.layer = c->owner->gameObject()->layer();
    s.trigger = c->owner->isTrigger();
    s.dynamic = c->body != nullptr && !c->body->isKinematic();
  }
  return s;
}

bool PhysicsWorld::ShouldPair(const Side& a, const Side& b) const {
  if (a.body != nullptr && a.body == b.body) return false;  // parts of one body
  if (a.body == nullptr && b.body == nullptr) return false;  // static against static
  // Triggers report any body, kinematic or not; solids need a dynamic side.
  if (a.trigger || b.trigger) return true;
  return a.dynamic || b.dynamic;
}

bool PhysicsWorld::ShouldTouch(const btCollisionObject* a, const btCollisionObject* b) const {
  Side sa = Describe(a), sb = Describe(b);
  return LayersCollide(sa.layer, sb.layer) && ShouldPair(sa, sb);
}

// ---- colliders ----

Rigidbody* PhysicsWorld::FindBodyFor(const Collider* collider) const {
  for (const GameObject* o = collider->gameObject(); o != nullptr; o = o->parentObject()) {
    if (!bodyObjects_.contains(o)) continue;  // most objects have none: no casts
    for (const auto& c : o->components()) {
      auto* rb = dynamic_cast<Rigidbody*>(c.get());
      if (rb != nullptr && rb->state_ != nullptr) return rb;
    }
  }
  return nullptr;
}

void PhysicsWorld::AddCollider(Collider* collider) {
  if (collider->state_) return;
  collider->state_ = std::make_unique<ColliderState>();
  collider->state_->owner = collider;
  collider->state_->transform = collider->transform();
  Build(collider);
}

void PhysicsWorld::RemoveCollider(Collider* collider) {
  if (!collider->state_) return;
  Unbuild(collider);
  PurgePairs(collider);
  collider->state_.reset();
}

void PhysicsWorld::RebuildCollider(Collider* collider) {
  if (!collider->state_) return;
  Unbuild(collider);
  PurgePairs(collider);
  Build(collider);
}

void PhysicsWorld::Build(Collider* collider) {
  ColliderState& s = *collider->state_;
  s.body = FindBodyFor(collider);
  s.scale = s.transform->lossyScale();
  s.shape = collider->CreateShape(s.scale, &s.center);
  if (s.body != nullptr && !collider->isTrigger()) {
    BodyState& b = *s.body->state_;
    b.parts.push_back(collider);
    MeasurePart(b, s);
    RefreshCompound(b, true);
    return;
  }
  auto* object = new btCollisionObject();
  object->setCollisionShape(s.shape);
  object->setUserPointer(&s);
  object->setUserIndex(kColliderTag);
  int flags = object->getCollisionFlags();
  if (collider->isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  // A trigger on a body rides along as a kinematic object.
  flags |= s.body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  object->setCollisionFlags(flags);
  s.object = object;
  PlaceOwnObject(s);
  if (s.body != nullptr) {
    world_->addCollisionObject(object, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    object->setActivationState(DISABLE_DEACTIVATION);
    s.body->state_->riders.push_back(collider);
  } else {
    object->setActivationState(ISLAND_SLEEPING);
    s.waiting = true;
    waitingStatics_.push_back(&s);
    s.listIndex = static_cast<int>(statics_.size());
    statics_.push_back(&s);
    s.transform->AddWatcher();  // static colliders follow their transform when it moves
  }
}

void PhysicsWorld::Unbuild(Collider* collider) {
  ColliderState& s = *collider->state_;
  if (s.object != nullptr) {
    if (s.waiting) {
      std::erase(waitingStatics_, &s);
      s.waiting = false;
    } else {
      world_->removeCollisionObject(s.object);
    }
    delete s.object;
    s.object = nullptr;
    if (s.body != nullptr) {
      std::erase(s.body->state_->riders, collider);
    } else if (s.listIndex >= 0) {
      ColliderState* last = statics_.back();
      statics_[static_cast<size_t>(s.listIndex)] = last;
      last->listIndex = s.listIndex;
      statics_.pop_back();
      s.listIndex = -1;
      s.transform->RemoveWatcher();
    }
  } else if (s.body != nullptr) {
    BodyState& b = *s.body->state_;
    std::erase(b.parts, collider);
    RefreshCompound(b, true);  // lets go of the shape before it is deleted
  }
  delete s.shape;
  s.shape = nullptr;
  s.body = nullptr;
}

void PhysicsWorld::PlaceOwnObject(ColliderState& s) {
  const Quaternion q = s.transform->rotation();
  const Vector3 p = s.transform->position() + q * s.center;
  btTransform pose(ToBt(q), ToBt(p));
  s.object->setWorldTransform(pose);
  s.object->setInterpolationWorldTransform(pose);
  s.seenCount = s.transform->changeCount();
}

bool PhysicsWorld::Rescale(ColliderState& s, const Vector3& scale) {
  s.scale = scale;
  if (s.owner->ResizeShape(s.shape, scale, &s.center)) return false;
  btCollisionShape* fresh = s.owner->CreateShape(scale, &s.center);
  if (s.object != nullptr) {
    s.object->setCollisionShape(fresh);
    // Cached pair algorithms may know the old shape.
    if (s.object->getBroadphaseHandle() != nullptr) {
      broadphase_->getOverlappingPairCache()->cleanProxyFromPairs(s.object->getBroadphaseHandle(),
                                                                 dispatcher_.get());
    }
    delete s.shape;
    s.shape = fresh;
    return true;
  }
  // A part: the compound is rebuilt by the caller before the old shape goes.
  std::swap(s.shape, fresh);
  if (s.body != nullptr) RefreshCompound(*s.body->state_, true);
  delete fresh;
  return true;
}

void PhysicsWorld::UpdateShape(Collider* collider) {
  ColliderState* s = collider->state_.get();
  if (s == nullptr || s->shape == nullptr) return;
  Rescale(*s, s->transform->lossyScale());
  if (s->object != nullptr) {
    PlaceOwnObject(*s);
    if (!s->waiting) world_->updateSingleAabb(s->object);
  } else if (s->body != nullptr) {
    BodyState& b = *s->body->state_;
    MeasurePart(b, *s);
    RefreshCompound(b, false);
  }
}

Bounds PhysicsWorld::BoundsOf(const Collider* collider) const {
  const ColliderState* s = collider->state_.get();
  if (s == nullptr || s->shape == nullptr) return Bounds();
  btTransform pose;
  if (s->object != nullptr) {
    pose = s->object->getWorldTransform();
  } else {
    pose = s->body->state_->body->getWorldTransform() *
           btTransform(ToBt(s->localRotation), ToBt(s->localPosition));
  }
  btVector3 mn, mx;
  s->shape->getAabb(pose, mn, mx);
  Bounds b;
  b.SetMinMax(FromBt(mn), FromBt(mx));
  return b;
}

// ---- bodies ----

void PhysicsWorld::AddBody(Rigidbody* rb) {
  if (rb->state_) return;
  rb->state_ = std::make_unique<BodyState>();
  BodyState& b = *rb->state_;
  b.owner = rb;
  b.transform = rb->transform();
  ++bodyObjects_[rb->gameObject()];
  b.compound = new btCompoundShape(false);
  btRigidBody::btRigidBodyConstructionInfo info(rb->mass_, nullptr, b.compound);
  b.body = new btRigidBody(info);
  b.body->setUserPointer(&b);
  b.body->setUserIndex(kBodyTag);
  // Sleep only when nearly still, as players expect of tumbling blocks.
  b.body->setSleepingThresholds(0.1f, 0.1f);
  // No gyroscopic term: it costs a tenth of a step with many bodies, and
  // small boxes show no difference.
  b.body->setFlags(b.body->getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
  b.body->setWorldTransform(PoseOf(b.transform));
  b.body->setInterpolationWorldTransform(b.body->getWorldTransform());
  b.seenCount = b.transform->changeCount();
  ApplyBodySettings(rb);
  world_->addRigidBody(b.body, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  ApplyBodySettings(rb);  // adding resets gravity
  if (!rb->isKinematic()) {
    b.body->setLinearVelocity(b.body->getLinearFactor() * ToBt(rb->velocity_));
    b.body->setAngularVelocity(b.body->getAngularFactor() * ToBt(rb->angularVelocity_));
  }
  bodies_.push_back(&b);
  // Colliders already in this subtree now move with the body.
  for (Collider* c : rb->gameObject()->GetComponentsInChildren<Collider>(true)) {
    if (c->state_ && FindBodyFor(c) == rb) {
      Unbuild(c);
      Build(c);
    }
  }
}

void PhysicsWorld::RemoveBody(Rigidbody* rb) {
  if (!rb->state_) return;
  BodyState& b = *rb->state_;
  rb->velocity_ = FromBt(b.body->getLinearVelocity());
  rb->angularVelocity_ = FromBt(b.body->getAngularVelocity());
  std::vector<Collider*> moved = b.parts;
  moved.insert(moved.end(), b.riders.begin(), b.riders.end());
  for (Collider* c : moved) Unbuild(c);
  world_->removeRigidBody(b.body);
  delete b.body;
  delete b.compound;
  std::erase(bodies_, &b);
  if (auto it = bodyObjects_.find(rb->gameObject()); it != bodyObjects_.end() && --it->second <= 0) bodyObjects_.erase(it);
  rb->state_.reset();
  // Back to static, or onto a body further up.
  for (Collider* c : moved) Build(c);
}

bool PhysicsWorld::MeasurePart(BodyState& b, ColliderState& s) {
  Vector3 scale = s.transform->lossyScale();
  bool changed = false;
  if (!Near(scale, s.scale)) {
    Rescale(s, scale);
    changed = true;
  }
  Vector3 pos = s.center;
  Quaternion rot = Quaternion::identity();
  if (s.transform != b.transform) {
    Quaternion inv = Quaternion::Inverse(b.transform->rotation());
    rot = inv * s.transform->rotation();
    pos = inv * (s.transform->position() + s.transform->rotation() * s.center - b.transform->position());
  }
  if (!Near(pos, s.localPosition) || !Near(rot, s.localRotation)) changed = true;
  s.localPosition = pos;
  s.localRotation = rot;
  s.seenCount = s.transform->changeCount();
  return changed;
}

void PhysicsWorld::RefreshCompound(BodyState& b, bool full) {
  // One part at the body's origin is used as the body's shape: Bullet only
  // sweeps convex shapes for continuous detection, and it is cheaper.
  bool direct = false;
  if (b.parts.size() == 1) {
    const ColliderState& s = *b.parts[0]->state_;
    direct = Near(s.localPosition, Vector3::zero()) && Near(s.localRotation, Quaternion::identity());
  }
  if (full || b.compound->getNumChildShapes() != static_cast<int>(b.parts.size())) {
    while (b.compound->getNumChildShapes() > 0) b.compound->removeChildShapeByIndex(b.compound->getNumChildShapes() - 1);
    for (Collider* c : b.parts) {
      ColliderState& s = *c->state_;
      b.compound->addChildShape(btTransform(ToBt(s.localRotation), ToBt(s.localPosition)), s.shape);
    }
  } else {
    for (size_t i = 0; i < b.parts.size(); ++i) {
      ColliderState& s = *b.parts[i]->state_;
      b.compound->updateChildTransform(static_cast<int>(i), btTransform(ToBt(s.localRotation), ToBt(s.localPosition)),
                                       false);
    }
    b.compound->recalculateLocalAabb();
  }
  btCollisionShape* shape = direct ? b.parts[0]->state_->shape : static_cast<btCollisionShape*>(b.compound);
  if (b.body->getCollisionShape() != shape) {
    b.body->setCollisionShape(shape);
    // Pair algorithms were made for the old shape.
    if (b.body->getBroadphaseHandle() != nullptr) {
      broadphase_->getOverlappingPairCache()->cleanProxyFromPairs(b.body->getBroadphaseHandle(), dispatcher_.get());
    }
  }
  ApplyBodySettings(b.owner);
  if (b.body->getBroadphaseHandle() != nullptr) world_->updateSingleAabb(b.body);
}

void PhysicsWorld::ApplyBodySettings(Rigidbody* rb) {
  BodyState* bs = rb->state_.get();
  if (bs == nullptr) return;
  btRigidBody* body = bs->body;
  int flags = body->getCollisionFlags();
  if (rb->isKinematic_) {
    body->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    body->setMassProps(0.0f, btVector3(0, 0, 0));
    body->setActivationState(DISABLE_DEACTIVATION);
  } else {
    body->setCollisionFlags(flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    const float mass = std::max(rb->mass_, 1e-4f);
    btVector3 inertia(0, 0, 0);
    if (!bs->parts.empty()) {
      body->getCollisionShape()->calculateLocalInertia(mass, inertia);
    } else {
      inertia.setValue(mass / 6.0f, mass / 6.0f, mass / 6.0f);  // a unit cube
    }
    body->setMassProps(mass, inertia);
    if (body->getActivationState() == DISABLE_DEACTIVATION) body->forceActivationState(ACTIVE_TAG);
  }
  body->updateInertiaTensor();
  if (rb->useGravity_) {
    body->setFlags(body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    body->setGravity(ToBt(gravity_));
  } else {
    body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body->setGravity(btVector3(0, 0, 0));
  }
  // Drag per second, as a fraction kept per second.
  body->setDamping(1.0f - std::exp(-std::max(rb->drag_, 0.0f)), 1.0f - std::exp(-std::max(rb->angularDrag_, 0.0f)));

  using C = RigidbodyConstraints;
  const C k = rb->constraints_;
  btVector3 lin(HasFlag(k, C::FreezePositionX) ? 0 : 1, HasFlag(k, C::FreezePositionY) ? 0 : 1,
                HasFlag(k, C::FreezePositionZ) ? 0 : 1);
  btVector3 ang(HasFlag(k, C::FreezeRotationX) ? 0 : 1, HasFlag(k, C::FreezeRotationY) ? 0 : 1,
                HasFlag(k, C::FreezeRotationZ) ? 0 : 1);
  body->setLinearFactor(lin);
  body->setAngularFactor(ang);
  // Factors only scale what is added; what already moves on a frozen axis stops here.
  body->setLinearVelocity(body->getLinearVelocity() * lin);
  body->setAngularVelocity(body->getAngularVelocity() * ang);

  if (rb->detection_ != CollisionDetectionMode::Discrete && !bs->parts.empty()) {
    // Bullet sweeps only single convex shapes; a body of several parts
    // is checked at each step's pose.
    btVector3 mn, mx;
    body->getCollisionShape()->getAabb(btTransform::getIdentity(), mn, mx);
    const btVector3 half = (mx - mn) * 0.5f;
    const float smallest = std::max(std::min({half.x(), half.y(), half.z()}), 1e-3f);
    // Sweep whenever a step moves the body by more than half its thinnest
    // side, with a sphere that fits inside it.
    body->setCcdMotionThreshold(smallest * 0.5f);
    body->setCcdSweptSphereRadius(smallest * 0.9f);
  } else {
    body->setCcdMotionThreshold(0.0f);
    body->setCcdSweptSphereRadius(0.0f);
  }
}

void PhysicsWorld::SetKinematic(Rigidbody* rb) {
  BodyState* bs = rb->state_.get();
  if (bs == nullptr) return;
  world_->removeRigidBody(bs->body);
  ApplyBodySettings(rb);
  world_->addRigidBody(bs->body, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  ApplyBodySettings(rb);
  for (Collider* c : bs->riders) {
    // Riders pair by their body's kind too.
    if (c->state_->object->getBroadphaseHandle() != nullptr) {
      broadphase_->getOverlappingPairCache()->cleanProxyFromPairs(c->state_->object->getBroadphaseHandle(),
                                                                 dispatcher_.get());
    }
  }
  bs->body->activate(true);
}

// ---- the step ----

void PhysicsWorld::PushBody(BodyState& b) {
  btRigidBody* body = b.body;
  bool partsMoved = false;
  for (Collider* c : b.parts) {
    ColliderState& s = *c->state_;
    if (s.transform->changeCount() != s.seenCount && MeasurePart(b, s)) partsMoved = true;
  }
  if (partsMoved) RefreshCompound(b, false);

  const bool moved = b.transform->changeCount() != b.seenCount;
  if (moved || b.hasMovePosition || b.hasMoveRotation) {
    btTransform pose = moved ? PoseOf(b.transform) : body->getWorldTransform();
    if (b.hasMovePosition) pose.setOrigin(ToBt(b.movePosition));
    if (b.hasMoveRotation) pose.setRotation(ToBt(b.moveRotation));
    body->setWorldTransform(pose);
    if (!b.owner->isKinematic()) {
      // A teleport: no sweep from the old pose.
      body->setInterpolationWorldTransform(pose);
      body->activate();
    }
    if (b.hasMovePosition || b.hasMoveRotation) {
      b.hasMovePosition = b.hasMoveRotation = false;
      // A dynamic body is there now; a kinematic one once the step swept it.
      if (b.owner->isKinematic()) b.writeBack = true;
      else WriteBack(b);
    }
    b.seenCount = b.transform->changeCount();
  }
  for (Collider* c : b.riders) {
    ColliderState& s = *c->state_;
    if (s.transform->changeCount() == s.seenCount) continue;
    Vector3 scale = s.transform->lossyScale();
    if (!Near(scale, s.scale)) Rescale(s, scale);
    PlaceOwnObject(s);
  }
}

void PhysicsWorld::WriteBack(BodyState& b) {
  const btTransform& pose = b.body->getWorldTransform();
  b.transform->SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
  // Settle it, so later moves from above count again down to its children.
  // A lone object (a flying block) has neither: its matrix waits for whoever reads it.
  const GameObject* o = b.transform->gameObject();
  if (o == nullptr || o->parentObject() != nullptr || !o->children().empty()) (void)b.transform->position();
  b.seenCount = b.transform->changeCount();
  for (Collider* c : b.parts) {
    ColliderState& s = *c->state_;
    if (s.transform != b.transform) (void)s.transform->position();
    s.seenCount = s.transform->changeCount();
  }
}

void PhysicsWorld::FollowTransform(ColliderState& s) {
  const Vector3 scale = s.transform->lossyScale();
  if (!Near(scale, s.scale)) Rescale(s, scale);
  PlaceOwnObject(s);
}

void PhysicsWorld::EnterWaitingStatics() {
  if (waitingStatics_.empty()) return;
  // A fixed sequence, so runs repeat exactly.
  for (size_t i = waitingStatics_.size(); i > 1; --i) {
    scramble_ ^= scramble_ << 13;
    scramble_ ^= scramble_ >> 17;
    scramble_ ^= scramble_ << 5;
    std::swap(waitingStatics_[i - 1], waitingStatics_[scramble_ % i]);
  }
  auto* world = static_cast<DynamicsWorld*>(world_.get());
  for (ColliderState* s : waitingStatics_) {
    FollowTransform(*s);
    world->addStaticObject(s->object);
    s->waiting = false;
  }
  waitingStatics_.clear();
}

void PhysicsWorld::SyncTransforms() {
  EnterWaitingStatics();
  // Static colliders: only those whose transform moved.
  Transform::TakeWatchedChanges(changed_);
  for (Transform* t : changed_) {
    (void)t->position();  // settled, so its parents' next moves reach it
    const GameObject* o = t->gameObject();
    if (o == nullptr) continue;
    for (const auto& component : o->components()) {
      auto* collider = dynamic_cast<Collider*>(component.get());
      if (collider == nullptr || !collider->state_) continue;
      ColliderState* s = collider->state_.get();
      // The statics just entered are placed already.
      if (s->listIndex < 0 || s->transform->changeCount() == s->seenCount) continue;
      FollowTransform(*s);
      world_->updateSingleAabb(s->object);
    }
  }
  for (BodyState* b : bodies_) PushBody(*b);
}

void PhysicsWorld::Step(float dt) {
  SyncTransforms();
  for (BodyState* b : bodies_) {
    if (const float limit = b->owner->maxLinearVelocity(); std::isfinite(limit)) {
      const btVector3 v = b->body->getLinearVelocity();
      if (v.length2() > limit * limit) b->body->setLinearVelocity(v * (limit / v.length()));
    }
    b->velocityBeforeStep = FromBt(b->body->getLinearVelocity());
    b->wasActive = b->body->isActive();
  }
  // One step of exactly dt: the engine already runs the fixed-step clock.
  world_->stepSimulation(dt, 0);
  for (BodyState* b : bodies_) {
    if (b->owner->isKinematic() ? b->writeBack : (b->wasActive || b->body->isActive())) WriteBack(*b);
    b->writeBack = false;
  }
  GatherContacts();
  Deliver();
}

// ---- contacts and triggers ----

void PhysicsWorld::GatherContacts() {
  struct Raw {
    uintptr_t lo, hi;
    Collider* a;
    Collider* b;
    bool trigger;
    ContactPoint point;  // as seen from a
    Vector3 relativeVelocity;
    size_t order;
  };
  static std::vector<Raw> raw;
  raw.clear();
  auto partOf = [](const Side& s, int index) -> Collider* {
    if (s.collider != nullptr) return s.collider;
    const auto& parts = s.body->parts;
    if (parts.empty()) return nullptr;
    return index >= 0 && static_cast<size_t>(index) < parts.size() ? parts[static_cast<size_t>(index)] : parts[0];
  };
  auto velocityOf = [](const Side& s) { return s.body ? s.body->velocityBeforeStep : Vector3::zero(); };

  const int manifolds = dispatcher_->getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    const int n = m->getNumContacts();
    if (n == 0) continue;
    const Side sa = Describe(m->getBody0());
    const Side sb = Describe(m->getBody1());
    if (!LayersCollide(sa.layer, sb.layer) || !ShouldPair(sa, sb)) continue;
    const bool trigger = sa.trigger || sb.trigger;
    const Vector3 rel = velocityOf(sb) - velocityOf(sa);
    for (int j = 0; j < n; ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      if (pt.getDistance() > kTouchDistance) continue;
      Collider* ca = partOf(sa, pt.m_index0);
      Collider* cb = partOf(sb, pt.m_index1);
      if (ca == nullptr || cb == nullptr || ca == cb) continue;
      ContactPoint cp;
      cp.point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
      cp.normal = FromBt(pt.m_normalWorldOnB);  // on b, toward a
      cp.separation = pt.getDistance();
      cp.thisCollider = ca;
      cp.otherCollider = cb;
      Vector3 r = rel;
      auto ua = reinterpret_cast<uintptr_t>(ca), ub = reinterpret_cast<uintptr_t>(cb);
      if (ua > ub) {
        std::swap(ua, ub);
        std::swap(ca, cb);
        std::swap(cp.thisCollider, cp.otherCollider);
        cp.normal = -cp.normal;
        r = -r;
      }
      raw.push_back(Raw{ua, ub, ca, cb, trigger, cp, r, raw.size()});
    }
  }
  // By pair, points in the order found (a stable sort would allocate).
  std::sort(raw.begin(), raw.end(), [](const Raw& x, const Raw& y) {
    if (x.lo != y.lo) return x.lo < y.lo;
    return x.hi != y.hi ? x.hi < y.hi : x.order < y.order;
  });

  touches_.clear();
  contacts_.clear();
  for (const Raw& r : raw) {
    if (touches_.empty() || touches_.back().lo != r.lo || touches_.back().hi != r.hi) {
      Touch t;
      t.lo = r.lo;
      t.hi = r.hi;
      t.a = r.a;
      t.b = r.b;
      t.trigger = r.trigger;
      t.firstContact = static_cast<int>(contacts_.size());
      t.relativeVelocity = r.relativeVelocity;
      touches_.push_back(t);
    }
    if (!r.trigger) {
      contacts_.push_back(r.point);
      ++touches_.back().contactCount;
    }
  }

  // Compare with the last step: both lists are sorted by key.
  nextPairs_.clear();
  events_.clear();
  size_t i = 0, j = 0;
  auto less = [](uintptr_t alo, uintptr_t ahi, uintptr_t blo, uintptr_t bhi) {
    return alo != blo ? alo < blo : ahi < bhi;
  };
  while (i < touches_.size() || j < pairs_.size()) {
    const bool haveT = i < touches_.size(), haveP = j < pairs_.size();
    if (haveT && (!haveP || less(touches_[i].lo, touches_[i].hi, pairs_[j].lo, pairs_[j].hi))) {
      const Touch& t = touches_[i++];
      Pair p;
      p.lo = t.lo;
      p.hi = t.hi;
      p.a = t.a;
      p.b = t.b;
      p.trigger = t.trigger;
      nextPairs_.push_back(p);
      events_.push_back({EventKind::Enter, t.trigger, p.a, p.b, t.firstContact, t.contactCount, t.relativeVelocity});
    } else if (haveP && (!haveT || less(pairs_[j].lo, pairs_[j].hi, touches_[i].lo, touches_[i].hi))) {
      const Pair& p = pairs_[j++];
      events_.push_back({EventKind::Exit, p.trigger, p.a, p.b, 0, 0, Vector3::zero()});
    } else {
      const Touch& t = touches_[i++];
      Pair& p = pairs_[j++];
      nextPairs_.push_back(p);
      if (p.trigger) events_.push_back({EventKind::Stay, true, p.a, p.b, 0, 0, Vector3::zero()});
      (void)t;
    }
  }
  pairs_.swap(nextPairs_);
}

void PhysicsWorld::PurgePairs(const Collider* collider) {
  const auto key = reinterpret_cast<uintptr_t>(collider);
  std::erase_if(pairs_, [key](const Pair& p) { return p.lo == key || p.hi == key; });
}

void PhysicsWorld::Deliver() {
  if (events_.empty()) return;
  // Callbacks may switch colliders off or destroy objects; each call checks.
  std::vector<PendingEvent> events;
  events.swap(events_);
  for (const PendingEvent& e : events) {
    if (!Live(e.a.get()) || !Live(e.b.get())) continue;
    Send(e, true);
    if (!Live(e.a.get()) || !Live(e.b.get())) continue;
    Send(e, false);
  }
  events.clear();
  if (events_.empty()) events_.swap(events);  // keep the capacity
}

void PhysicsWorld::Send(const PendingEvent& e, bool toA) {
  Collider* self = toA ? e.a.get() : e.b.get();
  Collider* other = toA ? e.b.get() : e.a.get();
  if (sendBuffers_.size() <= sendDepth_) sendBuffers_.push_back(std::make_unique<SendBuffers>());
  SendBuffers& buffers = *sendBuffers_[sendDepth_];
  struct Nesting {
    size_t& depth;
    explicit Nesting(size_t& d) : depth(d) { ++depth; }
    ~Nesting() { --depth; }
  } nesting(sendDepth_);
  std::vector<HandleBase>& receivers = buffers.receivers;
  receivers.clear();
  auto collect = [&receivers](GameObject* o) {
    for (const auto& c : o->components()) receivers.emplace_back(c.get());
  };
  collect(self->gameObject());
  if (Rigidbody* rb = self->attachedRigidbody(); rb != nullptr && rb->gameObject() != self->gameObject()) {
    collect(rb->gameObject());
  }

  Collision& collision = buffers.collision;
  collision.contacts.clear();
  if (!e.trigger) {
    collision.collider = other;
    collision.gameObject = other->gameObject();
    collision.transform = other->transform();
    collision.rigidbody = other->attachedRigidbody();
    collision.relativeVelocity = toA ? e.relativeVelocity : -e.relativeVelocity;
    for (int k = 0; k < e.contactCount; ++k) {
      ContactPoint cp = contacts_[static_cast<size_t>(e.firstContact + k)];
      if (!toA) {
        std::swap(cp.thisCollider, cp.otherCollider);
        cp.normal = -cp.normal;
      }
      collision.contacts.push_back(cp);
    }
  }

  for (const HandleBase& h : receivers) {
    auto* c = static_cast<Component*>(h.GetObject());
    if (c == nullptr || !c->isActiveAndEnabled() || c->destroyRequested()) continue;
    if (!Live(e.a.get()) || !Live(e.b.get())) return;
    if (e.trigger) {
      switch (e.kind) {
        case EventKind::Enter: c->OnTriggerEnter(other); break;
        case EventKind::Stay: c->OnTriggerStay(other); break;
        case EventKind::Exit: c->OnTriggerExit(other); break;
      }
    } else {
      if (e.kind == EventKind::Enter) c->OnCollisionEnter(collision);
      else if (e.kind == EventKind::Exit) c->OnCollisionExit(collision);
    }
  }
}

// ---- queries ----

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                           QueryTriggerInteraction triggers, RaycastHit* hit) {
  const Vector3 dir = direction.normalized();
  if (dir == Vector3::zero() || !(maxDistance > 0.0f)) return false;
  SyncTransforms();
  const float length = std::min(maxDistance, kLongestRay);
  const bool hitTriggers = triggers == QueryTriggerInteraction::Collide ||
                           (triggers == QueryTriggerInteraction::UseGlobal && Physics::queriesHitTriggers);

  struct Callback final : btCollisionWorld::RayResultCallback {
    const PhysicsWorld* world = nullptr;
    uint32_t mask = 0;
    bool hitTriggers = true;
    Collider* collider = nullptr;
    btVector3 normal;

    bool Accepts(const Collider* c) const {
      return c != nullptr && ((mask >> (c->gameObject()->layer() & 31)) & 1u) != 0 && (hitTriggers || !c->isTrigger());
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      if (o->getUserIndex() != kColliderTag) return true;  // a body: its parts are checked one by one
      return Accepts(static_cast<const ColliderState*>(o->getUserPointer())->owner);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
      const Side s = world->Describe(r.m_collisionObject);
      Collider* c = s.collider;
      if (c == nullptr && s.body != nullptr && !s.body->parts.empty()) {
        int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
        if (index < 0 || static_cast<size_t>(index) >= s.body->parts.size()) index = 0;
        c = s.body->parts[static_cast<size_t>(index)];
      }
      if (!Accepts(c)) return m_closestHitFraction;
      m_closestHitFraction = r.m_hitFraction;
      m_collisionObject = r.m_collisionObject;
      collider = c;
      normal = normalInWorldSpace ? r.m_hitNormalLocal
                                  : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
      return r.m_hitFraction;
    }
  };

  Callback cb;
  cb.world = this;
  cb.mask = static_cast<uint32_t>(layerMask);
  cb.hitTriggers = hitTriggers;
  const btVector3 from = ToBt(origin), to = ToBt(origin + dir * length);
  world_->rayTest(from, to, cb);
  if (cb.collider == nullptr) return false;
  if (hit != nullptr) {
    hit->collider = cb.collider;
    hit->rigidbody = cb.collider->attachedRigidbody();
    hit->gameObject = cb.collider->gameObject();
    hit->transform = cb.collider->transform();
    hit->distance = cb.m_closestHitFraction * length;
    hit->point = origin + dir * hit->distance;
    hit->normal = FromBt(cb.normal.normalized());
  }
  return true;
}

}  // namespace engine
