/*
 * Keeps a Box2D world in step with the engine's transforms. Each step first pushes poses changed
 * from outside into Box2D, then steps it, then writes the results back; comparing a transform's
 * change count with the stored seenCount tells the two directions apart. A collider becomes a
 * fixture either on the nearest simulated Rigidbody2D at or above it or on a static Box2D body of
 * its own, and moves between the two as bodies are added and removed. Poses are held in the root's
 * units and converted to metres at the Box2D boundary.
 */
#include "engine/physics2d/PhysicsWorld2D.h"

#include "engine/core/HookOrder.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/Rigidbody2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kPpm = Physics2D::kPixelsPerMeter;

struct Pose2 {
  Vector2 position;    // root units
  float angle = 0.0f;  // radians
  float z = 0.0f;
};

// The turn about z of a rotation that has no other.
float ZAngle(const Quaternion& q) { return 2.0f * std::atan2(q.z, q.w); }

// A root object has no space above it, so its world pose is used; anything else is measured in its
// root's local space. WritePose must mirror both branches, or a body would drift on each round
// trip.
Pose2 ReadPose(const Transform* t) {
  const Transform* root = t->root();
  Pose2 p;
  if (root == t) {
    const Vector3 w = t->position();
    p.position = {w.x, w.y};
    p.z = w.z;
    p.angle = ZAngle(t->rotation());
  } else {
    const Vector3 l = root->InverseTransformPoint(t->position());
    p.position = {l.x, l.y};
    p.z = l.z;
    p.angle = ZAngle(Quaternion::Inverse(root->rotation()) * t->rotation());
  }
  return p;
}

// Sets the whole rotation to a turn about the root's z, so a tilt about x or y does not survive a
// write.
void WritePose(Transform* t, const Vector2& position, float angle, float z) {
  const Transform* root = t->root();
  const Quaternion turn = Quaternion::Euler(0.0f, 0.0f, angle * Mathf::Rad2Deg);
  if (root == t) {
    t->SetPositionAndRotation({position.x, position.y, z}, turn);
  } else {
    t->SetPositionAndRotation(root->TransformPoint({position.x, position.y, z}), root->rotation() * turn);
  }
}

// Scale relative to the root: a canvas's own scale maps units to pixels and
// must not grow the shapes.
Vector2 RelativeScale(const Transform* t) {
  const Vector3 s = t->lossyScale();
  const Transform* root = t->root();
  if (root == t) return {s.x, s.y};
  const Vector3 r = root->lossyScale();
  // A root scaled to zero on an axis yields 0 there instead of a division by zero.
  return {r.x != 0.0f ? s.x / r.x : 0.0f, r.y != 0.0f ? s.y / r.y : 0.0f};
}

Vector2 Rotate(const Vector2& v, float angle) {
  const float c = std::cos(angle), s = std::sin(angle);
  return {c * v.x - s * v.y, s * v.x + c * v.y};
}

// 250 units become 2.5 m; Units turns them back.
b2Vec2 Metres(const Vector2& v) { return {v.x / kPpm, v.y / kPpm}; }
Vector2 Units(const b2Vec2& v) { return {v.x * kPpm, v.y * kPpm}; }

// True for points closer than about 0.0001, so rounding noise does not count as a change.
bool Near(const Vector2& a, const Vector2& b) { return (a - b).sqrMagnitude() < 1e-8f; }

}  // namespace

PhysicsWorld2D& PhysicsWorld2D::Get() {
  // Never destroyed: objects torn down at exit still unregister from it.
  static PhysicsWorld2D* world = new PhysicsWorld2D();
  return *world;
}

// Runs on the first Get(), so the step and reset hooks are registered once, and not before
// something uses 2D physics.
PhysicsWorld2D::PhysicsWorld2D() {
  world_ = std::make_unique<b2World>(b2Vec2(gravity_.x, gravity_.y));
  // After the 3D step; the two worlds do not meet.
  Engine::Instance().AddHook(
      FramePhase::PhysicsStep, [] { Get().Step(Time::fixedDeltaTime); }, HookOrder::kPhysics2D);
  Engine::Instance().resetting.Add([] { Get().Clear(); });
}

// Components outlive this with a null state, which makes later Remove calls on them return at
// once. Part states go before their body's state, because the parts list lives in the latter.
// Unlike RemoveBody, it does not save velocities.
void PhysicsWorld2D::Clear() {
  for (Collider2DState* s : std::vector<Collider2DState*>(statics_)) s->owner->state_.reset();
  for (Body2DState* b : std::vector<Body2DState*>(bodies_)) {
    for (Collider2D* c : b->parts) c->state_.reset();
    b->owner->state_.reset();
  }
  statics_.clear();
  bodies_.clear();
  gravity_ = Vector2(0.0f, -9.81f);
  world_ = std::make_unique<b2World>(b2Vec2(gravity_.x, gravity_.y));  // takes every body with it
}

void PhysicsWorld2D::SetGravity(const Vector2& g) {
  gravity_ = g;
  world_->SetGravity(b2Vec2(g.x, g.y));
  // Box2D does not apply gravity to sleeping bodies, so a resting one would ignore the change
  // until something touched it.
  for (Body2DState* b : bodies_) b->body->SetAwake(true);
}

// ---- colliders ----

Rigidbody2D* PhysicsWorld2D::FindBodyFor(const Collider2D* collider) const {
  for (const GameObject* o = collider->gameObject(); o != nullptr; o = o->parentObject()) {
    for (const auto& c : o->components()) {
      auto* rb = dynamic_cast<Rigidbody2D*>(c.get());
      // A Rigidbody2D without state is not being simulated; the search passes it by and goes on to
      // the parents.
      if (rb != nullptr && rb->state_ != nullptr) return rb;
    }
  }
  return nullptr;
}

void PhysicsWorld2D::AddCollider(Collider2D* collider) {
  if (collider->state_) return;
  collider->state_ = std::make_unique<Collider2DState>();
  collider->state_->owner = collider;
  collider->state_->transform = collider->transform();
  Build(collider);
}

void PhysicsWorld2D::RemoveCollider(Collider2D* collider) {
  if (!collider->state_) return;
  Unbuild(collider);
  collider->state_.reset();
}

void PhysicsWorld2D::RebuildCollider(Collider2D* collider) {
  if (!collider->state_) return;
  Unbuild(collider);
  Build(collider);
}

// Measures the collider relative to its body and stores the result. A static collider keeps origin
// and angle at zero, since its own Box2D body carries the pose, so only a scale change can make
// this return true for it.
bool PhysicsWorld2D::Remeasure(Collider2DState& s) {
  ShapePlacement2D p;
  p.scale = RelativeScale(s.transform);
  if (s.body != nullptr) {
    const Body2DState& b = *s.body->state_;
    const Pose2 bp = ReadPose(b.transform), cp = ReadPose(s.transform);
    // Undoes the body's turn. With the body at (100, 0) turned 90 degrees and the collider at
    // (100, 200), the difference (0, 200) becomes (200, 0), or (2, 0) in metres.
    p.origin = Rotate(cp.position - bp.position, -bp.angle) / kPpm;
    p.angle = cp.angle - bp.angle;
  }
  s.seenCount = s.transform->changeCount();
  const bool changed = !Near(p.origin, s.placement.origin) || std::fabs(p.angle - s.placement.angle) > 1e-6f ||
                       !Near(p.scale, s.placement.scale);
  s.placement = p;
  return changed;
}

// The order matters: the body is chosen first because Remeasure works relative to it, and
// AddFixture then reads the placement Remeasure stored.
void PhysicsWorld2D::Build(Collider2D* collider) {
  Collider2DState& s = *collider->state_;
  s.body = FindBodyFor(collider);
  Remeasure(s);
  b2Body* target = nullptr;
  if (s.body != nullptr) {
    target = s.body->state_->body;
    s.body->state_->parts.push_back(collider);
  } else {
    b2BodyDef def;
    def.type = b2_staticBody;
    const Pose2 pose = ReadPose(s.transform);
    def.position = Metres(pose.position);
    def.angle = pose.angle;
    s.ownBody = world_->CreateBody(&def);
    target = s.ownBody;
    s.listIndex = static_cast<int>(statics_.size());
    statics_.push_back(&s);
  }
  s.fixture = collider->AddFixture(target, s.placement);
  s.fixture->SetSensor(collider->isTrigger());
  if (s.body != nullptr) ApplyMass(*s.body->state_);
}

void PhysicsWorld2D::Unbuild(Collider2D* collider) {
  Collider2DState& s = *collider->state_;
  if (s.ownBody != nullptr) {
    world_->DestroyBody(s.ownBody);  // and its fixture
    s.ownBody = nullptr;
    // Fills the gap with the last entry, so removal needs no search: taking A from [A, B, C]
    // leaves [C, B], with C's index now 0. The removed entry may itself be the last, so its index
    // is cleared only afterwards.
    Collider2DState* last = statics_.back();
    statics_[static_cast<size_t>(s.listIndex)] = last;
    last->listIndex = s.listIndex;
    statics_.pop_back();
    s.listIndex = -1;
  } else if (s.body != nullptr) {
    Body2DState& b = *s.body->state_;
    b.body->DestroyFixture(s.fixture);
    std::erase(b.parts, collider);
    // Destroying a fixture makes Box2D recompute mass from the remaining shapes, so the body's set
    // mass is put back.
    ApplyMass(b);
  }
  s.fixture = nullptr;
  s.body = nullptr;
}

// ---- bodies ----

void PhysicsWorld2D::AddBody(Rigidbody2D* rb) {
  if (rb->state_) return;
  rb->state_ = std::make_unique<Body2DState>();
  Body2DState& b = *rb->state_;
  b.owner = rb;
  b.transform = rb->transform();
  const Pose2 pose = ReadPose(b.transform);
  b2BodyDef def;
  def.type = b2_dynamicBody;
  def.position = Metres(pose.position);
  def.angle = pose.angle;
  b.z = pose.z;
  b.body = world_->CreateBody(&def);
  b.seenCount = b.transform->changeCount();
  bodies_.push_back(&b);
  ApplyBodySettings(rb);
  // Follows the settings because Box2D zeroes the velocities of a body turned static.
  b.body->SetLinearVelocity(Metres(rb->velocity_));
  b.body->SetAngularVelocity(rb->angularVelocity_ * Mathf::Deg2Rad);
  // Takes over colliders that were static or belonged to a body further up; those with a nearer
  // body of their own stay there. FindBodyFor can return rb here only because its state already
  // exists.
  for (Collider2D* c : rb->gameObject()->GetComponentsInChildren<Collider2D>(true)) {
    if (c->state_ && FindBodyFor(c) == rb) {
      Unbuild(c);
      Build(c);
    }
  }
  ApplyMass(b);
}

void PhysicsWorld2D::RemoveBody(Rigidbody2D* rb) {
  if (!rb->state_) return;
  Body2DState& b = *rb->state_;
  // Saved so that AddBody can give the body the same motion when it returns.
  rb->velocity_ = Units(b.body->GetLinearVelocity());
  rb->angularVelocity_ = b.body->GetAngularVelocity() * Mathf::Rad2Deg;
  // A copy, because Unbuild erases from the parts list being walked.
  std::vector<Collider2D*> moved = b.parts;
  for (Collider2D* c : moved) Unbuild(c);
  world_->DestroyBody(b.body);
  std::erase(bodies_, &b);
  rb->state_.reset();
  // Must wait until rb's state is gone, or FindBodyFor would pick rb again. The colliders now join
  // a body further up or become static.
  for (Collider2D* c : moved) Build(c);
}

void PhysicsWorld2D::ApplyBodySettings(Rigidbody2D* rb) {
  Body2DState* b = rb->state_.get();
  // Without a Box2D body the values just stay in the component, and AddBody applies them later.
  if (b == nullptr) return;
  switch (rb->type_) {
    case RigidbodyType2D::Dynamic: b->body->SetType(b2_dynamicBody); break;
    case RigidbodyType2D::Kinematic: b->body->SetType(b2_kinematicBody); break;
    case RigidbodyType2D::Static: b->body->SetType(b2_staticBody); break;
  }
  b->body->SetGravityScale(rb->gravityScale_);
  b->body->SetFixedRotation(rb->freezeRotation_);
  // Comes after the type and rotation changes, both of which make Box2D recompute mass from the
  // shapes.
  ApplyMass(*b);
  b->body->SetAwake(true);
}

void PhysicsWorld2D::ApplyMass(Body2DState& b) {
  if (b.body->GetType() != b2_dynamicBody) return;
  // Box2D gives mass by area; the game gives it per body.
  b.body->ResetMassData();
  b2MassData data;
  b.body->GetMassData(&data);
  const float mass = std::max(b.owner->mass_, 1e-4f);
  if (data.mass > 0.0f) {
    // Inertia scales with mass, keeping the shapes' distribution: shapes weighing 4 with inertia
    // 2, set to mass 1, get inertia 0.5.
    data.I *= mass / data.mass;
  } else {
    data.I = mass * 0.1f;  // no shape: a small disc
  }
  data.mass = mass;
  b.body->SetMassData(&data);
}

// ---- the step ----

void PhysicsWorld2D::SyncTransforms() {
  for (Collider2DState* s : statics_) {
    if (s->transform->changeCount() == s->seenCount) continue;
    // Remeasure overwrites the placement, so the old scale is kept for the comparison.
    const Vector2 oldScale = s->placement.scale;
    Remeasure(*s);
    if (!Near(oldScale, s->placement.scale)) {
      s->ownBody->DestroyFixture(s->fixture);
      s->fixture = s->owner->AddFixture(s->ownBody, s->placement);
      s->fixture->SetSensor(s->owner->isTrigger());
    }
    const Pose2 pose = ReadPose(s->transform);
    s->ownBody->SetTransform(Metres(pose.position), pose.angle);
  }
  for (Body2DState* b : bodies_) {
    if (b->transform->changeCount() != b->seenCount) {
      // Game code or a tween moved it: the body goes there, keeping its speed.
      const Pose2 pose = ReadPose(b->transform);
      b->body->SetTransform(Metres(pose.position), pose.angle);
      b->body->SetAwake(true);
      b->z = pose.z;
      b->seenCount = b->transform->changeCount();
    }
    bool reshaped = false;
    for (Collider2D* c : b->parts) {
      Collider2DState& s = *c->state_;
      // A part carried along by its body measures the same as before and keeps its fixture; only
      // one moved, turned or scaled relative to the body gets a new one.
      if (s.transform->changeCount() == s.seenCount || !Remeasure(s)) continue;
      b->body->DestroyFixture(s.fixture);
      s.fixture = c->AddFixture(b->body, s.placement);
      s.fixture->SetSensor(c->isTrigger());
      reshaped = true;
    }
    if (reshaped) ApplyMass(*b);
  }
}

void PhysicsWorld2D::Step(float dt) {
  // Walls alone never move nor meet: a world without bodies has nothing to
  // step (the walls are placed when bodies come).
  if (bodies_.empty()) return;
  SyncTransforms();
  // 8 velocity and 3 position iterations of the solver.
  world_->Step(dt, 8, 3);
  for (Body2DState* b : bodies_) {
    // Static and sleeping bodies have not moved, so their transforms are left untouched.
    if (b->body->GetType() == b2_staticBody || !b->body->IsAwake()) continue;
    WritePose(b->transform, Units(b->body->GetPosition()), b->body->GetAngle(), b->z);
    b->transform->Settle();  // so later moves from above count again
    // Marks the pose just written as seen. Otherwise the next SyncTransforms would take it for a
    // move by game code, and waking the body each step would keep it from ever falling asleep.
    b->seenCount = b->transform->changeCount();
    for (Collider2D* c : b->parts) c->state_->seenCount = c->state_->transform->changeCount();
  }
}

}  // namespace engine
