#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

namespace engine {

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

PhysicsWorld::~PhysicsWorld() = default;

ColliderState::ColliderState() = default;
ColliderState::~ColliderState() = default;
BodyState::BodyState() = default;
BodyState::~BodyState() = default;

void PhysicsWorld::CreateWorld() {
  config_ = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher_ = std::make_unique<Dispatcher>(config_.get(), *this);
  dispatcher_->setNearCallback(&NearCallback);
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  filter_ = std::make_unique<PairFilter>(*this);
  broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(filter_.get());
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  world_ = std::make_unique<DynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
  dispatcher_->moverBounds = world_->moverBounds();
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
  // The Bullet objects the states own go after the world that used them.
  DestroyWorld();
  for (ColliderState* s : std::vector<ColliderState*>(statics_)) {
    s->transform->RemoveWatcher();
    s->owner->state_.reset();
  }
  for (BodyState* b : std::vector<BodyState*>(bodies_)) {
    for (Collider* c : b->parts) c->state_.reset();
    for (Collider* c : b->riders) c->state_.reset();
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
  synced_ = false;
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
  if (a.body != nullptr && a.body == b.body) return false;   // parts of one body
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
  s.object = std::make_unique<btCollisionObject>();
  btCollisionObject* object = s.object.get();
  object->setCollisionShape(s.shape.get());
  object->setUserPointer(&s);
  object->setUserIndex(kColliderTag);
  int flags = object->getCollisionFlags();
  if (collider->isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  // A trigger on a body rides along as a kinematic object.
  flags |= s.body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  object->setCollisionFlags(flags);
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
      world_->removeCollisionObject(s.object.get());
    }
    s.object.reset();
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
    RefreshCompound(b, true);  // lets go of the shape before it goes
  }
  s.shape.reset();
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
  if (s.owner->ResizeShape(s.shape.get(), scale, &s.center)) return false;
  std::unique_ptr<btCollisionShape> fresh = s.owner->CreateShape(scale, &s.center);
  if (s.object != nullptr) {
    s.object->setCollisionShape(fresh.get());
    // Cached pair algorithms may know the old shape.
    if (s.object->getBroadphaseHandle() != nullptr) {
      broadphase_->getOverlappingPairCache()->cleanProxyFromPairs(s.object->getBroadphaseHandle(), dispatcher_.get());
    }
    s.shape = std::move(fresh);  // the old one goes now that nothing holds it
    return true;
  }
  // A part: the compound lets go of the old shape before it goes (here,
  // with `fresh`).
  std::swap(s.shape, fresh);
  if (s.body != nullptr) RefreshCompound(*s.body->state_, true);
  return true;
}

void PhysicsWorld::UpdateShape(Collider* collider) {
  ColliderState* s = collider->state_.get();
  if (s == nullptr || s->shape == nullptr) return;
  Rescale(*s, s->transform->lossyScale());
  if (s->object != nullptr) {
    PlaceOwnObject(*s);
    if (!s->waiting) world_->updateSingleAabb(s->object.get());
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
    pose = s->body->state_->body->getWorldTransform() * btTransform(ToBt(s->localRotation), ToBt(s->localPosition));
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
  b.compound = std::make_unique<btCompoundShape>(false);
  btRigidBody::btRigidBodyConstructionInfo info(rb->mass_, nullptr, b.compound.get());
  b.body = std::make_unique<btRigidBody>(info);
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
  world_->addRigidBody(b.body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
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
  world_->removeRigidBody(b.body.get());
  std::erase(bodies_, &b);
  if (auto it = bodyObjects_.find(rb->gameObject()); it != bodyObjects_.end() && --it->second <= 0)
    bodyObjects_.erase(it);
  rb->state_.reset();  // with its Bullet body and compound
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
    while (b.compound->getNumChildShapes() > 0)
      b.compound->removeChildShapeByIndex(b.compound->getNumChildShapes() - 1);
    for (Collider* c : b.parts) {
      ColliderState& s = *c->state_;
      b.compound->addChildShape(btTransform(ToBt(s.localRotation), ToBt(s.localPosition)), s.shape.get());
    }
  } else {
    for (size_t i = 0; i < b.parts.size(); ++i) {
      ColliderState& s = *b.parts[i]->state_;
      b.compound->updateChildTransform(static_cast<int>(i), btTransform(ToBt(s.localRotation), ToBt(s.localPosition)),
                                       false);
    }
    b.compound->recalculateLocalAabb();
  }
  btCollisionShape* shape = direct ? b.parts[0]->state_->shape.get() : static_cast<btCollisionShape*>(b.compound.get());
  if (b.body->getCollisionShape() != shape) {
    b.body->setCollisionShape(shape);
    // Pair algorithms were made for the old shape.
    if (b.body->getBroadphaseHandle() != nullptr) {
      broadphase_->getOverlappingPairCache()->cleanProxyFromPairs(b.body->getBroadphaseHandle(), dispatcher_.get());
    }
  }
  ApplyBodySettings(b.owner);
  if (b.body->getBroadphaseHandle() != nullptr) world_->updateSingleAabb(b.body.get());
}

void PhysicsWorld::ApplyBodySettings(Rigidbody* rb) {
  BodyState* bs = rb->state_.get();
  if (bs == nullptr) return;
  btRigidBody* body = bs->body.get();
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
  world_->removeRigidBody(bs->body.get());
  ApplyBodySettings(rb);
  world_->addRigidBody(bs->body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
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

}  // namespace engine
