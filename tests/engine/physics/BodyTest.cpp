#include "PhysicsFixture.h"

using namespace engine;

namespace {

struct FreezeCase {
  const char* name;
  RigidbodyConstraints constraints;
  bool driftsSideways;
  bool turns;
};

class FreezeTest : public PhysicsTest, public ::testing::WithParamInterface<FreezeCase> {};

}  // namespace

// A body falls onto the ground and rests there; frozen axes hold against a
// sideways shove and a twist, free ones do not.
TEST_P(FreezeTest, FallsLandsAndRests) {
  const FreezeCase& c = GetParam();
  Box("ground", {0, 0, 0}, {20, 1, 20});
  BoxCollider* box = Box("body", {0, 4, 0});
  Rigidbody* rb = Body(box);
  rb->SetConstraints(c.constraints);
  rb->SetVelocity({3, 0, 0});
  rb->SetAngularVelocity({0, 2, 4});

  Seconds(0.3f);
  EXPECT_LT(box->transform()->position().y, 3.8f) << "it falls";
  Seconds(3.0f);

  const Vector3 p = box->transform()->position();
  EXPECT_NEAR(p.y, 1.0f, 0.05f) << "it rests on top of the ground";
  EXPECT_LT(rb->velocity().magnitude(), 0.05f);
  if (c.driftsSideways) {
    EXPECT_GT(p.x, 0.3f);
  } else {
    EXPECT_FLOAT_EQ(p.x, 0.0f);
    EXPECT_FLOAT_EQ(p.z, 0.0f);
  }
  const float turned = Quaternion::Angle(Quaternion::identity(), box->transform()->rotation());
  if (c.turns) EXPECT_GT(turned, 5.0f);
  else EXPECT_NEAR(turned, 0.0f, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Constraints, FreezeTest,
                         ::testing::Values(FreezeCase{"none", RigidbodyConstraints::None, true, true},
                                           FreezeCase{"horizontal_and_rotation",
                                                      RigidbodyConstraints::FreezePositionX |
                                                          RigidbodyConstraints::FreezePositionZ |
                                                          RigidbodyConstraints::FreezeRotation,
                                                      false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Freezing every axis holds a body in the air; releasing y at run time lets it fall.
TEST_F(PhysicsTest, ConstraintsChangeAtRunTime) {
  Box("ground", {0, 0, 0}, {20, 1, 20});
  BoxCollider* box = Box("body", {0, 4, 0});
  Rigidbody* rb = Body(box);
  rb->SetConstraints(RigidbodyConstraints::FreezeAll);
  Seconds(1.0f);
  EXPECT_FLOAT_EQ(box->transform()->position().y, 4.0f);
  rb->SetConstraints(RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezePositionZ |
                     RigidbodyConstraints::FreezeRotation);
  Seconds(2.0f);
  EXPECT_NEAR(box->transform()->position().y, 1.0f, 0.05f);
}

// A block that was a static collider gets a body at run time and falls;
// losing the body again makes it static where it is.
TEST_F(PhysicsTest, BodyAddedAndRemovedAtRunTime) {
  BoxCollider* block = Box("block", {0, 5, 0});
  Frames(30);
  EXPECT_FLOAT_EQ(block->transform()->position().y, 5.0f);

  Rigidbody* rb = block->gameObject()->AddComponent<Rigidbody>();
  EXPECT_EQ(block->attachedRigidbody(), rb);
  Seconds(0.5f);
  const float fallen = block->transform()->position().y;
  EXPECT_LT(fallen, 4.0f);

  Object::Destroy(rb);
  Frames(1);
  EXPECT_EQ(block->attachedRigidbody(), nullptr);
  const float stopped = block->transform()->position().y;
  Seconds(0.5f);
  EXPECT_FLOAT_EQ(block->transform()->position().y, stopped);

  // Static again: moving its transform moves what rays hit.
  block->transform()->SetPosition({0, 10, 0});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 20, 0}, Vector3::down(), &hit));
  EXPECT_EQ(hit.collider, block);
  EXPECT_NEAR(hit.point.y, 10.5f, 1e-3f);
}

// Blocks around an explosion fly away from its centre, nearer ones faster;
// one beyond the radius stays put.
TEST_F(PhysicsTest, ExplosionPushesAwayWithFalloff) {
  const Vector3 centre(0, 0, 0);
  struct Placed {
    Vector3 position;
    Rigidbody* rb;
  };
  std::vector<Placed> blocks = {
      {{1.5f, 0, 0}, nullptr}, {{0, 0, 2.5f}, nullptr}, {{-3.5f, 0, 0}, nullptr}, {{0, 7, 0}, nullptr}};
  for (Placed& b : blocks) {
    b.rb = Body(Box("block", b.position, {0.5f, 0.5f, 0.5f}), false);
    b.rb->AddExplosionForce(500, centre, 5);
  }
  Frames(2);  // the first fixed step
  float lastSpeed = 1e9f;
  for (size_t i = 0; i < 3; ++i) {
    const Vector3 v = blocks[i].rb->velocity();
    const Vector3 away = blocks[i].position.normalized();
    EXPECT_GT(Vector3::Dot(v.normalized(), away), 0.99f) << "block " << i << " moves away from the centre";
    EXPECT_LT(v.magnitude(), lastSpeed) << "block " << i << " is farther, so slower";
    EXPECT_GT(v.magnitude(), 0.5f);
    lastSpeed = v.magnitude();
  }
  EXPECT_EQ(blocks[3].rb->velocity(), Vector3::zero()) << "outside the radius";
  // Strength 500 for one 1/50 s step on a unit mass, at 1.25 of 5 from the centre.
  EXPECT_NEAR(blocks[0].rb->velocity().magnitude(), 500.0f * (1.0f - 1.25f / 5.0f) / 50.0f, 0.2f);
}

namespace {

struct SweepCase {
  const char* name;
  CollisionDetectionMode mode;
  bool stopped;
};

class SweepTest : public PhysicsTest, public ::testing::WithParamInterface<SweepCase> {};

}  // namespace

// At 100 m/s a step moves 2 m: a discrete body steps over a 0.1 m wall,
// a continuous one is stopped by it.
TEST_P(SweepTest, FastBodyAgainstThinWall) {
  std::vector<std::string> log;
  Box("wall", {0, 0, 5}, {4, 4, 0.1f});
  BoxCollider* bullet = Box("bullet", {0, 0, 0}, {0.5f, 0.5f, 0.5f});
  bullet->gameObject()->AddComponent<Journal>(&log);
  Rigidbody* rb = Body(bullet, false);
  rb->SetCollisionDetectionMode(GetParam().mode);
  rb->SetVelocity({0, 0, 100});
  Frames(12);
  const float z = bullet->transform()->position().z;
  if (GetParam().stopped) {
    EXPECT_LT(z, 5.0f);
    EXPECT_EQ(Count(log, "bullet:CollisionEnter:wall"), 1);
  } else {
    EXPECT_GT(z, 10.0f);
    EXPECT_EQ(Count(log, "bullet:CollisionEnter:wall"), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, SweepTest,
                         ::testing::Values(SweepCase{"discrete", CollisionDetectionMode::Discrete, false},
                                           SweepCase{"continuous", CollisionDetectionMode::Continuous, true},
                                           SweepCase{"continuous_dynamic", CollisionDetectionMode::ContinuousDynamic,
                                                     true}),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

struct SpeedLimitCase {
  const char* name;
  Vector3 velocity;
  float limit;
  bool gravity;
  Vector3 after;  // the velocity after a second of steps
};

class SpeedLimitTest : public PhysicsTest, public ::testing::WithParamInterface<SpeedLimitCase> {};

}  // namespace

// A body starts no step above its speed limit, in whatever direction it
// moves; under the limit, or without one, nothing changes. Copies keep it.
TEST_P(SpeedLimitTest, ABodyStartsNoStepAboveItsLimit) {
  const SpeedLimitCase& c = GetParam();
  BoxCollider* box = Box("box", {0, 100, 0}, {0.5f, 0.5f, 0.5f});
  Rigidbody* rb = Body(box, c.gravity);
  rb->SetMaxLinearVelocity(c.limit);
  rb->SetVelocity(c.velocity);
  Seconds(1.0f);
  // With gravity on, a step may add its own 9.81 / 50 to the limit.
  EXPECT_NEAR(rb->velocity().x, c.after.x, 1e-3f);
  EXPECT_NEAR(rb->velocity().y, c.after.y, c.gravity ? 0.2f : 1e-3f);
  EXPECT_NEAR(rb->velocity().z, c.after.z, 1e-3f);
  EXPECT_EQ(Instantiate(box->gameObject())->GetComponent<Rigidbody>()->maxLinearVelocity(), rb->maxLinearVelocity());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SpeedLimitTest,
    ::testing::Values(SpeedLimitCase{"FallingFast", {0, -80, 0}, 20.0f, true, {0, -20.1f, 0}},
                      SpeedLimitCase{"Sideways", {30, 0, 40}, 10.0f, false, {6, 0, 8}},
                      SpeedLimitCase{"UnderTheLimit", {0, 0, 5}, 10.0f, false, {0, 0, 5}},
                      SpeedLimitCase{
                          "NoLimit", {0, -80, 0}, std::numeric_limits<float>::infinity(), false, {0, -80, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// Scaling a collider's object (or a parent) resizes what it hits, static or on a body.
TEST_F(PhysicsTest, ScaleResizesCollider) {
  struct Case {
    bool onBody;
    bool scaleParent;
  };
  for (Case c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
    SCOPED_TRACE(testing::Message() << "body " << c.onBody << " parent " << c.scaleParent);
    FreshScene();
    GameObject* parent = GameObject::Create("parent");
    BoxCollider* box = Box("box", {0, 0, 0});
    box->transform()->SetParent(parent->transform());
    if (c.onBody) Body(box, false)->SetIsKinematic(true);
    Frames(1);

    // A ray passing above the unit box misses it...
    EXPECT_FALSE(Physics::Raycast({-5, 1.5f, 0}, Vector3::right(), 10.0f));
    // ...until it is stretched to 2 x 4 x 1.
    (c.scaleParent ? parent->transform() : box->transform())->SetLocalScale({2, 4, 1});
    Frames(1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({-5, 1.5f, 0}, Vector3::right(), &hit, 10.0f));
    EXPECT_EQ(hit.collider, box);
    EXPECT_NEAR(hit.distance, 4.0f, 1e-3f);
    EXPECT_NEAR(box->bounds().size().y, 4.0f, 1e-3f);
  }
}

// A body resting on the ground sinks or rises with its scale each frame, as
// the runner's body does while the player drags.
TEST_F(PhysicsTest, RescaledBodyKeepsRestingOnGround) {
  Box("ground", {0, 0, 0}, {20, 1, 20});
  BoxCollider* box = Box("body", {0, 1, 0});
  Rigidbody* rb = Body(box);
  rb->SetConstraints(RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezePositionZ |
                     RigidbodyConstraints::FreezeRotation);
  Seconds(0.5f);
  for (int i = 0; i < 40; ++i) {
    box->transform()->SetLocalScale({1.0f - i * 0.01f, 1.0f + i * 0.015f, 1.0f});
    Frames(1);
  }
  Seconds(1.0f);
  const float halfHeight = 0.5f * (1.0f + 39 * 0.015f);
  EXPECT_NEAR(box->transform()->position().y, 0.5f + halfHeight, 0.05f);
}

// A copy of a live body, and a copy of a template, each simulate on their own.
TEST_F(PhysicsTest, CopiesSimulateIndependently) {
  BoxCollider* box = Box("original", {0, 0, 0});
  Rigidbody* original = Body(box, false);
  original->SetVelocity({0, 0, 2});
  Frames(6);

  GameObject* copy = Instantiate(box->gameObject(), Vector3(10, 0, 0), Quaternion::identity());
  auto* copyBody = copy->GetComponent<Rigidbody>();
  ASSERT_NE(copyBody, nullptr);
  EXPECT_NE(copyBody->state(), original->state());
  EXPECT_EQ(copy->GetComponent<BoxCollider>()->attachedRigidbody(), copyBody);
  EXPECT_EQ(copyBody->velocity(), Vector3::zero()) << "a copy starts at rest";

  copyBody->SetVelocity({0, 3, 0});
  Seconds(1.0f);
  EXPECT_NEAR(copy->transform()->position().x, 10.0f, 1e-4f);
  EXPECT_NEAR(copy->transform()->position().y, 3.0f, 0.1f);
  EXPECT_NEAR(box->transform()->position().y, 0.0f, 1e-4f);
  EXPECT_NEAR(box->transform()->position().z, 2.2f, 0.1f);

  // Gone original, live copy.
  Object::Destroy(box->gameObject());
  Seconds(1.0f);
  EXPECT_NEAR(copy->transform()->position().y, 6.0f, 0.1f);

  // From a template: two copies, one nudged.
  GameObject* tmpl = GameObject::Create("template");
  tmpl->SetActive(false);
  tmpl->AddComponent<BoxCollider>();
  tmpl->AddComponent<Rigidbody>()->SetUseGravity(false);
  GameObject* a = Instantiate(tmpl, Vector3(0, 20, 0), Quaternion::identity());
  GameObject* b = Instantiate(tmpl, Vector3(5, 20, 0), Quaternion::identity());
  a->SetActive(true);
  b->SetActive(true);
  a->GetComponent<Rigidbody>()->SetVelocity({1, 0, 0});
  Seconds(1.0f);
  EXPECT_NEAR(a->transform()->position().x, 1.0f, 0.05f);
  EXPECT_NEAR(b->transform()->position().x, 5.0f, 1e-4f);
}

// Kinematic bodies follow their transform and push dynamic ones; MovePosition
// lands them there after the step.
TEST_F(PhysicsTest, KinematicBodyPushes) {
  BoxCollider* pusher = Box("pusher", {0, 0, 0});
  Rigidbody* k = Body(pusher, false);
  k->SetIsKinematic(true);
  BoxCollider* crate = Box("crate", {1.2f, 0, 0});
  Body(crate, false);
  for (int i = 1; i <= 30; ++i) {
    k->MovePosition({i * 0.1f, 0, 0});
    Frames(1);
  }
  EXPECT_NEAR(pusher->transform()->position().x, 3.0f, 0.11f);
  EXPECT_GT(crate->transform()->position().x, pusher->transform()->position().x + 0.9f);
}
