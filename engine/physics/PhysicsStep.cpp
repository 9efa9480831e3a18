// The step: transforms in and out of Bullet, the contact report with its
// callbacks, and ray casts.
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

namespace engine {

// ---- the step ----

void PhysicsWorld::PushBody(BodyState& b) {
  btRigidBody* body = b.body.get();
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
  if (o == nullptr || o->parentObject() != nullptr || !o->children().empty()) b.transform->Settle();
  b.seenCount = b.transform->changeCount();
  for (Collider* c : b.parts) {
    ColliderState& s = *c->state_;
    if (s.transform != b.transform) s.transform->Settle();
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
  for (ColliderState* s : waitingStatics_) {
    FollowTransform(*s);
    world_->addStaticObject(s->object.get());
    s->waiting = false;
  }
  waitingStatics_.clear();
}

void PhysicsWorld::SyncTransforms() {
  if (synced_ && waitingStatics_.empty() && Transform::anyChangeCount() == syncedChanges_) return;
  EnterWaitingStatics();
  // Static colliders: only those whose transform moved.
  Transform::TakeWatchedChanges(changed_);
  for (Transform* t : changed_) {
    t->Settle();  // so its parents' next moves reach it
    const GameObject* o = t->gameObject();
    if (o == nullptr) continue;
    for (const auto& component : o->components()) {
      auto* collider = dynamic_cast<Collider*>(component.get());
      if (collider == nullptr || !collider->state_) continue;
      ColliderState* s = collider->state_.get();
      // The statics just entered are placed already.
      if (s->listIndex < 0 || s->transform->changeCount() == s->seenCount) continue;
      FollowTransform(*s);
      world_->updateSingleAabb(s->object.get());
    }
  }
  for (BodyState* b : bodies_) PushBody(*b);
  synced_ = true;
  syncedChanges_ = Transform::anyChangeCount();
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
  world_->stepSimulation(dt, 0, dt);
  for (BodyState* b : bodies_) {
    if (b->owner->isKinematic() ? b->writeBack : (b->wasActive || b->body->isActive())) WriteBack(*b);
    b->writeBack = false;
  }
  GatherContacts();
  Deliver();
}

// ---- contacts and triggers ----
//
// What the contact report gives, once after each step:
// - Every pair of colliders whose shapes touch (a point no farther apart
//   than kTouchDistance), that the layer matrix lets meet and the pairing
//   rules pair. A body's solid parts are reported as themselves, never as
//   the body; two parts of one body never pair.
// - For each pair, an Enter in the step it begins and an Exit in the step
//   it ends; trigger pairs also get a Stay in every step between. Solid
//   pairs carry their contact points (in the order Bullet's manifolds hold
//   them) and the relative velocity from before the step; trigger pairs
//   carry none.
// - Events in the ascending order of their pair's key: the two colliders'
//   stable ids, lower first (exits fall where their key falls). The id is
//   the same in every run that makes and destroys the same objects in the
//   same order, so the report repeats exactly; addresses would not.
// Deliver then hands each event to the lower collider's side, then the
// other's, skipping what a callback switched off or destroyed.
// It assumes: poses have been written back from the step; every collider
// Bullet reports is registered (removing one drops its pairs first); and a
// collider's id stays the same while it is registered.

namespace {

// Contact points closer than this count as touching; Bullet keeps points a
// little apart too, which would report touches that never happen.
constexpr float kTouchDistance = 0.01f;

// A collider's key in the contact report: its registry slot and that slot's
// generation, never reused while the collider could be referred to.
uint64_t StableId(const Collider* c) { return (uint64_t{c->slot()} << 32) | c->generation(); }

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

}  // namespace

void PhysicsWorld::GatherContacts() {
  CollectPoints();
  GroupByPair();
  CompareWithLastStep();
}

// Every touching point of the step's manifolds, with its pair's key, the
// lower collider as `a`.
void PhysicsWorld::CollectPoints() {
  points_.clear();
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
      uint64_t ua = StableId(ca), ub = StableId(cb);
      if (ua > ub) {
        std::swap(ua, ub);
        std::swap(ca, cb);
        std::swap(cp.thisCollider, cp.otherCollider);
        cp.normal = -cp.normal;
        r = -r;
      }
      points_.push_back(RawPoint{ua, ub, ca, cb, trigger, cp, r, points_.size()});
    }
  }
}

// One touch per pair, in key order; a solid pair's points in the order
// found, in contacts_.
void PhysicsWorld::GroupByPair() {
  // The order found breaks ties: a stable sort would allocate.
  std::sort(points_.begin(), points_.end(), [](const RawPoint& x, const RawPoint& y) {
    if (x.lo != y.lo) return x.lo < y.lo;
    return x.hi != y.hi ? x.hi < y.hi : x.order < y.order;
  });
  touches_.clear();
  contacts_.clear();
  for (const RawPoint& r : points_) {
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
}

// Enter, Stay and Exit events from this step's touches against the last
// step's pairs; both lists are sorted by key, so one merge walk does it.
void PhysicsWorld::CompareWithLastStep() {
  nextPairs_.clear();
  events_.clear();
  size_t i = 0, j = 0;
  auto less = [](uint64_t alo, uint64_t ahi, uint64_t blo, uint64_t bhi) { return alo != blo ? alo < blo : ahi < bhi; };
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
      ++i;  // touching still
      Pair& p = pairs_[j++];
      nextPairs_.push_back(p);
      if (p.trigger) events_.push_back({EventKind::Stay, true, p.a, p.b, 0, 0, Vector3::zero()});
    }
  }
  pairs_.swap(nextPairs_);
}

void PhysicsWorld::PurgePairs(const Collider* collider) {
  const uint64_t key = StableId(collider);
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

namespace {

// Ray casts with no length limit still need an end point.
constexpr float kLongestRay = 1.0e5f;

// Where the segment from -> to (in the box's own space) enters a box of
// these half extents, as a fraction of its length, and the face's outward
// normal. None when it misses, or starts inside as Bullet's own test has it.
bool SegmentEntersBox(const btVector3& from, const btVector3& to, const btVector3& half, btScalar& fraction,
                      btVector3& normal) {
  const btVector3 d = to - from;
  btScalar enter = -BT_LARGE_FLOAT, leave = BT_LARGE_FLOAT;
  int axis = -1;
  for (int i = 0; i < 3; ++i) {
    if (btFabs(d[i]) < SIMD_EPSILON) {
      if (btFabs(from[i]) > half[i]) return false;
      continue;
    }
    btScalar near = (-half[i] - from[i]) / d[i], far = (half[i] - from[i]) / d[i];
    if (near > far) std::swap(near, far);
    if (near > enter) {
      enter = near;
      axis = i;
    }
    leave = std::min(leave, far);
    if (enter > leave) return false;
  }
  if (axis < 0 || enter <= 0.0f || enter > 1.0f) return false;
  fraction = enter;
  normal.setZero();
  normal[axis] = d[axis] > 0.0f ? -1.0f : 1.0f;
  return true;
}

// Bullet meets a ray with a box through a general convex cast. Nearly all
// that the game's rays meet are boxes, standing alone or as a body's parts,
// and a slab test answers those for a small part of the cost; any other shape
// goes to Bullet's own test.
class RayWalk final : public btBroadphaseRayCallback {
 public:
  RayWalk(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& result)
      : from_(from), to_(to), result_(result) {
    btVector3 dir = to - from;
    dir.normalize();
    for (int i = 0; i < 3; ++i) {
      m_rayDirectionInverse[i] = dir[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / dir[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
    }
    m_lambda_max = dir.dot(to - from);
  }

  bool process(const btBroadphaseProxy* proxy) override {
    if (result_.m_closestHitFraction == 0.0f) return false;  // an answer that cannot get nearer
    auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (!result_.needsCollision(object->getBroadphaseHandle())) return true;
    const btCollisionShape* shape = object->getCollisionShape();
    const btTransform& pose = object->getWorldTransform();
    if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
      Box(object, static_cast<const btBoxShape*>(shape), pose, nullptr);
      return true;
    }
    if (shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
      const auto* compound = static_cast<const btCompoundShape*>(shape);
      bool boxes = true;
      for (int i = 0; i < compound->getNumChildShapes() && boxes; ++i) {
        boxes = compound->getChildShape(i)->getShapeType() == BOX_SHAPE_PROXYTYPE;
      }
      if (boxes) {
        for (int i = 0; i < compound->getNumChildShapes(); ++i) {
          btCollisionWorld::LocalShapeInfo part{-1, i};
          Box(object, static_cast<const btBoxShape*>(compound->getChildShape(i)), pose * compound->getChildTransform(i),
              &part);
        }
        return true;
      }
    }
    btTransform from, to;
    from.setIdentity();
    from.setOrigin(from_);
    to.setIdentity();
    to.setOrigin(to_);
    btCollisionWorld::rayTestSingle(from, to, object, shape, pose, result_);
    return true;
  }

 private:
  void Box(const btCollisionObject* object, const btBoxShape* box, const btTransform& pose,
           btCollisionWorld::LocalShapeInfo* part) {
    const btTransform inverse = pose.inverse();
    btScalar fraction = 0.0f;
    btVector3 normal;
    if (!SegmentEntersBox(inverse * from_, inverse * to_, box->getHalfExtentsWithMargin(), fraction, normal)) return;
    if (fraction >= result_.m_closestHitFraction) return;
    btCollisionWorld::LocalRayResult hit(object, part, pose.getBasis() * normal, fraction);
    result_.addSingleResult(hit, true);
  }

  btVector3 from_, to_;
  btCollisionWorld::RayResultCallback& result_;
};

}  // namespace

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
    bool anyHit = false;  // only whether something is there: the first hit ends the walk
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
      if (anyHit) m_closestHitFraction = 0.0f;
      return m_closestHitFraction;
    }
  };

  Callback cb;
  cb.world = this;
  cb.mask = static_cast<uint32_t>(layerMask);
  cb.hitTriggers = hitTriggers;
  cb.anyHit = hit == nullptr;
  const btVector3 from = ToBt(origin), to = ToBt(origin + dir * length);
  RayWalk walk(from, to, cb);
  world_->getBroadphase()->rayTest(from, to, walk);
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