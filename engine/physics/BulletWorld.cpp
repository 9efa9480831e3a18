/*
 * Adapts Bullet's discrete world so that much of the per-step work visits only objects that can
 * move. Adding or removing objects marks the mover list dirty, and FindMovers rebuilds it and
 * gives each mover its slot in the bounds cache. updateAabbs fills that cache with tight boxes
 * while handing looser ones to the broadphase, and NearCallback uses tight boxes to drop pairs
 * that are not really close. Island numbering runs over the movers too, so its two passes must see
 * the same list.
 */
#include "engine/physics/BulletWorld.h"

#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {

// An object's bounds at its current pose, grown by the contact threshold as
// Bullet grows them. Static objects have exactly these in the broadphase.
void TightBounds(const btCollisionObject& o, btVector3& mn, btVector3& mx, const MoverBounds* known = nullptr) {
  // Kinematic bodies also count as static in Bullet, but their broadphase box may have been
  // stretched, so they must not take this shortcut.
  if (o.isStaticObject() && !o.isKinematicObject()) {
    mn = o.getBroadphaseHandle()->m_aabbMin;
    mx = o.getBroadphaseHandle()->m_aabbMax;
    return;
  }
  if (known != nullptr) {
    // A cached box saves asking the shape again; without an entry the bounds are computed below.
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
  // Faces that coincide count as inside, so a box equal to the outer one needs no refit.
  return mn.x() >= outerMin.x() && mn.y() >= outerMin.y() && mn.z() >= outerMin.z() && mx.x() <= outerMax.x() &&
         mx.y() <= outerMax.y() && mx.z() <= outerMax.z();
}

}  // namespace

// ---- pairing ----

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
  auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
  return world_.ShouldPair(world_.Describe(a), world_.Describe(b));
}

Dispatcher::Dispatcher(btCollisionConfiguration* config, const PhysicsWorld& world)
    : btCollisionDispatcher(config), world_(world) {}

bool Dispatcher::needsCollision(const btCollisionObject* a, const btCollisionObject* b) {
  // Bullet's own test runs first, and ShouldTouch is asked only about pairs that pass it.
  return btCollisionDispatcher::needsCollision(a, b) && world_.ShouldTouch(a, b);
}

// Broadphase boxes can be stretched ahead of the motion, so a reported pair may still be apart.
// This repeats the test with tight boxes and runs the narrow phase only on a real overlap.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
  const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  // Valid only while this callback is installed on a Dispatcher.
  auto& ours = static_cast<Dispatcher&>(dispatcher);
  btVector3 aMin, aMax, bMin, bMax;
  TightBounds(*a, aMin, aMax, ours.moverBounds);
  TightBounds(*b, bMin, bMax, ours.moverBounds);
  if (TestAabbAgainstAabb2(aMin, aMax, bMin, bMax)) {
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
    return;
  }
  // Without an algorithm the pair holds no contacts to clear.
  if (pair.m_algorithm == nullptr) return;
  btManifoldArray& manifolds = ours.manifolds;
  // The array is reused between pairs and algorithms append to it, so it must be emptied first.
  manifolds.resize(0);
  pair.m_algorithm->getAllContactManifolds(manifolds);
  for (int i = 0; i < manifolds.size(); ++i) {
    // Skipping the narrow phase also skips its refresh of old contacts; left in place, they would
    // still reach the solver. The algorithm itself stays for when the boxes meet again.
    if (manifolds[i]->getNumContacts() > 0) manifolds[i]->clearManifold();
  }
}

// ---- islands ----

// Static objects keep the island tag -1 they were made with; only movers
// are numbered, in world order, as Bullet numbers them.
void IslandManager::updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) {
  int index = 0;
  for (btCollisionObject* o : movers_) {
    // Tags double as union-find indices, so they must be dense. For dynamic, kinematic, dynamic
    // the dynamic ones get 0 and 1, and index ends at 2, the size passed to initUnionFind.
    if (!o->isStaticOrKinematicObject()) o->setIslandTag(index++);
    o->setCompanionId(-1);
    o->setHitFraction(1.0f);
  }
  initUnionFind(index);
  findUnions(dispatcher, world);
}

void IslandManager::storeIslandActivationState(btCollisionWorld*) {
  int index = 0;
  for (btCollisionObject* o : movers_) {
    if (!o->isStaticOrKinematicObject()) {
      // index must advance over the same movers in the same order as in updateActivationState, or
      // tags would be read from another body's element.
      o->setIslandTag(getUnionFind().find(index));
      // Bullet later uses this field to find the object in the world's full array, so it holds
      // that position, not the one in movers_.
      getUnionFind().getElement(index).m_sz = o->getWorldArrayIndex();
      o->setCompanionId(-1);
      ++index;
    } else {
      o->setIslandTag(-1);
      o->setCompanionId(-2);
    }
  }
}

// ---- the world ----

DynamicsWorld::DynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                             btCollisionConfiguration* config)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config), islands_(movers_) {
  // Bullet made its own island manager; ours takes its place.
  m_islandManager->~btSimulationIslandManager();
  // Bullet placed the manager in aligned memory, so it is destroyed explicitly and freed with the
  // matching call instead of delete.
  btAlignedFree(m_islandManager);
  m_islandManager = &islands_;
  // islands_ is a member; the base destructor must not free it.
  m_ownsIslandManager = false;
}

// Only marks the list, so adding a hundred objects in a row costs one scan at the next rebuild.
void DynamicsWorld::addCollisionObject(btCollisionObject* o, int group, int mask) {
  btDiscreteDynamicsWorld::addCollisionObject(o, group, mask);
  moversDirty_ = true;
}

void DynamicsWorld::addRigidBody(btRigidBody* body) {
  btDiscreteDynamicsWorld::addRigidBody(body);
  moversDirty_ = true;
}

void DynamicsWorld::addRigidBody(btRigidBody* body, int group, int mask) {
  btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
  moversDirty_ = true;
}

// The mover list keeps the removed pointer until it is rebuilt, so code that walks it outside a
// step must check moversDirty_ first.
void DynamicsWorld::removeCollisionObject(btCollisionObject* o) {
  btDiscreteDynamicsWorld::removeCollisionObject(o);
  moversDirty_ = true;
}

void DynamicsWorld::removeRigidBody(btRigidBody* body) {
  btDiscreteDynamicsWorld::removeRigidBody(body);
  moversDirty_ = true;
}

// Adds an object and pairs it with movers alone. The deferred flag suppresses the tree search
// Bullet would do on insertion, which would also visit other static objects; it is reset at once
// so later insertions search normally.
void DynamicsWorld::addStaticObject(btCollisionObject* o) {
  auto* tree = static_cast<btDbvtBroadphase*>(getBroadphase());
  tree->m_deferedcollide = true;
  btDiscreteDynamicsWorld::addCollisionObject(o, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  tree->m_deferedcollide = false;
  // The loop below dereferences each mover, so the list must be current.
  if (moversDirty_) FindMovers();
  btBroadphaseProxy* fresh = o->getBroadphaseHandle();
  if (fresh == nullptr) return;
  const btDbvtVolume box = btDbvtVolume::FromMM(fresh->m_aabbMin, fresh->m_aabbMax);
  for (btCollisionObject* mover : movers_) {
    auto* proxy = static_cast<btDbvtProxy*>(mover->getBroadphaseHandle());
    if (proxy == nullptr || proxy->leaf == nullptr || !Intersect(proxy->leaf->volume, box)) continue;
    tree->getOverlappingPairCache()->addOverlappingPair(proxy, fresh);
    // Bullet keeps this count when it adds pairs itself and uses it to decide how many to recheck
    // in clean-up.
    ++tree->m_newpairs;
  }
}

int DynamicsWorld::stepSimulation(btScalar dt, int maxSubSteps, btScalar fixedStep) {
  if (moversDirty_) FindMovers();
  // Set before the base call, which updates the boxes. With dt 0.05, fixedStep 0.02 and
  // maxSubSteps 3 it is 0.02; with maxSubSteps 0 it is dt. A zero dt keeps the previous value.
  if (dt > 0.0f) stepTime_ = maxSubSteps > 0 ? fixedStep : dt;
  return btDiscreteDynamicsWorld::stepSimulation(dt, maxSubSteps, fixedStep);
}

void DynamicsWorld::updateAabbs() {
  if (moversDirty_) FindMovers();
  // Entries are stamped with this number, so those of an earlier step can be told apart.
  ++bounds_.step;
  const btScalar lead = kLeadSteps * stepTime_;
  for (btCollisionObject* o : movers_) {
    if (!o->isActive()) continue;
    const btRigidBody* body = btRigidBody::upcast(o);
    if (body != nullptr && Swept(*body)) {
      // Swept bodies use Bullet's own box update and get no cache entry.
      updateSingleAabb(o);
      continue;
    }
    btVector3 mn, mx;
    TightBounds(*o, mn, mx);
    // The slot comes from FindMovers, so nothing else may use the object's second user index.
    bounds_.entries[static_cast<size_t>(o->getUserIndex2())] = {mn, mx, bounds_.step};
    // A squared length: the limit is a diagonal of one million units.
    if ((mx - mn).length2() >= btScalar(1e12)) {
      updateSingleAabb(o);  // lets Bullet retire an object that blew up
      continue;
    }
    btBroadphaseProxy* proxy = o->getBroadphaseHandle();
    btVector3 fatMin = proxy->m_aabbMin, fatMax = proxy->m_aabbMax;
    // While the tight box stays inside the stored one, the stored box is reused and the tree need
    // not be rearranged.
    if (!Inside(mn, mx, fatMin, fatMax)) {
      fatMin = mn;
      fatMax = mx;
      if (body != nullptr) {
        const btVector3 ahead = body->getLinearVelocity() * lead;
        // Stretches only the side the body is heading for. Velocity (3, -1, 0) with a lead of 0.1
        // adds 0.3 to the maximum x and lowers the minimum y by 0.1.
        for (int k = 0; k < 3; ++k) (ahead[k] < 0 ? fatMin[k] : fatMax[k]) += ahead[k];
      }
    }
    // Called even when unchanged: Bullet moves objects it does not hear
    // from to its static tree, and back at a price.
    m_broadphasePairCache->setAabb(proxy, fatMin, fatMax, m_dispatcher1);
  }
}

void DynamicsWorld::saveKinematicState(btScalar dt) {
  if (moversDirty_) FindMovers();
  for (btCollisionObject* o : movers_) {
    btRigidBody* body = btRigidBody::upcast(o);
    // upcast gives null for objects that are not rigid bodies. For kinematic ones, saving the
    // state lets Bullet derive a velocity from the change of pose.
    if (body != nullptr && body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject()) {
      body->saveKinematicState(dt);
    }
  }
}

void DynamicsWorld::predictUnconstraintMotion(btScalar dt) {
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    if (body->isStaticOrKinematicObject()) continue;
    // Velocities are integrated in the solver. Damping as Bullet applies
    // it, with the powers kept: most bodies share a few drag values.
    const btScalar linear = body->getLinearDamping(), angular = body->getAngularDamping();
    if (linear > 0.0f) body->setLinearVelocity(body->getLinearVelocity() * damping_.Kept(linear, dt));
    if (angular > 0.0f) body->setAngularVelocity(body->getAngularVelocity() * damping_.Kept(angular, dt));
    // Comes after damping, so the predicted pose uses the slowed velocity.
    if (Swept(*body)) body->predictIntegratedTransform(dt, body->getInterpolationWorldTransform());
  }
}

void DynamicsWorld::createPredictiveContacts(btScalar dt) {
  // Last step's predictive contacts are released even if no body is swept now.
  releasePredictiveContacts();
  swept_.clear();
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    // Reset for swept and unswept bodies alike, so no limit from an earlier step remains.
    body->setHitFraction(1.0f);
    if (Swept(*body)) swept_.push_back(body);
  }
  if (!swept_.empty()) createPredictiveContactsInternal(swept_.data(), static_cast<int>(swept_.size()), dt);
}

void DynamicsWorld::FindMovers() {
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
  // Positions may have shifted, so old bounds are wiped rather than matched to the wrong mover.
  bounds_.entries.assign(movers_.size(), {});
  moversDirty_ = false;
}

// Gives the fraction of velocity left after dt, (1 - damping)^dt: damping 0.5 over 0.02 leaves
// about 0.986. Exact comparison suffices, because bodies sharing a setting pass identical values.
btScalar DynamicsWorld::DampingCache::Kept(btScalar damping, btScalar dt) {
  for (const Entry& e : entries_) {
    if (e.damping == damping && e.dt == dt) return e.kept;
  }
  Entry& e = entries_[next_];
  // Slots are reused in turn, so a full cache overwrites its oldest entry.
  next_ = (next_ + 1) % entries_.size();
  e = {damping, dt, btPow(btScalar(1) - damping, dt)};
  return e.kept;
}

}  // namespace engine
