#include "PhysicsFixture.h"

using namespace engine;

namespace {

struct RayCase {
  const char* name;
  float maxDistance;
  int mask;
  QueryTriggerInteraction triggers;
  bool globalTriggers;
  const char* expected;  // nullptr: no hit
  float distance;
};

class RayTest : public PhysicsTest, public ::testing::WithParamInterface<RayCase> {};

}  // namespace

// Along +z: a trigger at 3 (layer 0), a box at 5 (layer 0), a box at 10 on
// layer 9, a box at 15 on the ignore-raycast layer.
TEST_P(RayTest, FirstHitWithinLengthAndMask) {
  const RayCase& c = GetParam();
  Box("trigger", {0, 0, 3}, Vector3::one(), true);
  Box("near", {0, 0, 5});
  Box("far", {0, 0, 10})->gameObject()->SetLayer(9);
  Box("hidden", {0, 0, 15})->gameObject()->SetLayer(Physics::IgnoreRaycastLayer);
  Physics::queriesHitTriggers = c.globalTriggers;

  RaycastHit hit;
  const bool got = Physics::Raycast({0, 0, 0}, {0, 0, 2}, c.maxDistance, c.mask, c.triggers, &hit);
  if (c.expected == nullptr) {
    EXPECT_FALSE(got);
    return;
  }
  ASSERT_TRUE(got);
  EXPECT_EQ(hit.gameObject->name(), c.expected);
  EXPECT_EQ(hit.collider, hit.gameObject->GetComponent<Collider>());
  EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
  EXPECT_NEAR(hit.point.z, c.distance, 1e-3f);
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
}

constexpr auto kUse = QueryTriggerInteraction::UseGlobal;
constexpr auto kHit = QueryTriggerInteraction::Collide;
constexpr auto kSkip = QueryTriggerInteraction::Ignore;
constexpr float kInf = Mathf::Infinity;

INSTANTIATE_TEST_SUITE_P(
    Rays, RayTest,
    ::testing::Values(RayCase{"triggers_by_default", kInf, Physics::DefaultRaycastLayers, kUse, true, "trigger", 2.5f},
                      RayCase{"global_off", kInf, Physics::DefaultRaycastLayers, kUse, false, "near", 4.5f},
                      RayCase{"asked_despite_global", kInf, Physics::AllLayers, kHit, false, "trigger", 2.5f},
                      RayCase{"ignored", kInf, Physics::AllLayers, kSkip, true, "near", 4.5f},
                      RayCase{"too_short", 4.4f, Physics::AllLayers, kSkip, true, nullptr, 0},
                      RayCase{"just_long_enough", 4.6f, Physics::AllLayers, kSkip, true, "near", 4.5f},
                      RayCase{"layer_nine_only", kInf, 1 << 9, kUse, true, "far", 9.5f},
                      RayCase{"layer_nine_short", 9.0f, 1 << 9, kUse, true, nullptr, 0},
                      RayCase{"default_skips_ignore_raycast", kInf, Physics::DefaultRaycastLayers & ~1 & ~(1 << 9),
                              kUse, true, nullptr, 0},
                      RayCase{"all_layers_see_it", kInf, Physics::AllLayers & ~1 & ~(1 << 9), kUse, true, "hidden",
                              14.5f}),
    [](const auto& info) { return std::string(info.param.name); });

// Rays see where bodies and moved static colliders are now, and skip a
// collider the ray starts in.
TEST_F(PhysicsTest, RaySeesCurrentPoses) {
  BoxCollider* wall = Box("wall", {0, 0, 5});
  Frames(1);
  wall->transform()->SetPosition({0, 0, 8});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward(), &hit));
  EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);

  // Moves of a parent reach it, again and again, even between two steps.
  GameObject* piece = GameObject::Create("piece");
  wall->transform()->SetParent(piece->transform());
  for (float z : {2.0f, 6.0f, 9.0f}) {
    piece->transform()->SetPosition({0, 0, z});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward(), &hit));
    EXPECT_NEAR(hit.distance, 7.5f + z, 1e-3f) << z;
    piece->transform()->SetPosition({0, 0, z - 1.0f});
    Frames(1);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward(), &hit));
    EXPECT_NEAR(hit.distance, 6.5f + z, 1e-3f) << z;
  }
  piece->transform()->SetPosition(Vector3::zero());

  BoxCollider* inside = Box("inside", {0, 0, 0}, {2, 2, 2});
  Body(inside, false);
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward(), &hit));
  EXPECT_EQ(hit.collider, wall);
}

// A body's MovePosition counts for rays at once, before the step that
// carries it out, though no transform moved; and a ray asked twice with
// nothing changed in between sees the same.
TEST_F(PhysicsTest, RaySeesMovesNotYetStepped) {
  for (bool kinematic : {true, false}) {
    SCOPED_TRACE(kinematic ? "kinematic" : "dynamic");
    Engine::Instance().Reset();
    SceneManager::CreateScene("test");
    BoxCollider* box = Box("box", {0, 0, 5});
    Rigidbody* rb = Body(box, false);
    rb->SetIsKinematic(kinematic);
    Frames(1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward(), &hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    rb->MovePosition({0, 0, 9});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward(), &hit));
    EXPECT_NEAR(hit.distance, 8.5f, 1e-3f);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward(), &hit));
    EXPECT_NEAR(hit.distance, 8.5f, 1e-3f);
  }
}

namespace {

struct ShapeRayCase {
  const char* name;
  Vector3 origin, direction;
  const char* expected;  // the collider's object, nullptr: no hit
  float distance;
  Vector3 normal;
};

class ShapeRayTest : public PhysicsTest, public ::testing::WithParamInterface<ShapeRayCase> {};

}  // namespace

// A 2x1x4 slab turned 90 degrees about y at x = 10 (so 4 wide along x, from 8
// to 12, and 2 deep along z) under a parent scaled 1.5 in y (1.5 tall, top at
// 0.75); and a body at z = 20 made of two parts: a box at its centre and a
// second one 3 above it.
TEST_P(ShapeRayTest, RaysMeetTurnedScaledBoxesAndTheRightPartOfABody) {
  const ShapeRayCase& c = GetParam();
  GameObject* scaled = GameObject::Create("scaled");
  scaled->transform()->SetLocalScale({1.0f, 1.5f, 1.0f});
  BoxCollider* slab = Box("slab", {10, 0, 0}, {2, 1, 4});
  slab->transform()->SetParent(scaled->transform());
  slab->transform()->SetLocalScale(Vector3::one());  // the parent's scale now reaches it
  slab->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
  BoxCollider* lower = Box("lower", {0, 0, 20});
  Body(lower, false);
  GameObject* upper = GameObject::Create("upper");
  upper->transform()->SetParent(lower->transform());
  upper->transform()->SetLocalPosition({0, 3, 0});
  upper->AddComponent<BoxCollider>();
  Frames(1);

  RaycastHit hit;
  const bool got = Physics::Raycast(c.origin, c.direction, &hit, 100.0f);
  // Whether anything is there, asked without a hit to fill, agrees.
  EXPECT_EQ(Physics::Raycast(c.origin, c.direction, 100.0f), got);
  if (c.expected == nullptr) {
    EXPECT_FALSE(got) << hit.gameObject->name() << " at " << hit.distance;
    return;
  }
  ASSERT_TRUE(got);
  EXPECT_EQ(hit.collider->gameObject()->name(), c.expected);
  EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
  EXPECT_NEAR(Vector3::Distance(hit.normal, c.normal), 0.0f, 1e-3f);
  EXPECT_NEAR(Vector3::Distance(hit.point, c.origin + c.direction.normalized() * c.distance), 0.0f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ShapeRayTest,
    ::testing::Values(
        ShapeRayCase{"slab_from_above", {11.5f, 5, 0.5f}, Vector3::down(), "slab", 4.25f, Vector3::up()},
        ShapeRayCase{"slab_from_the_side", {0, 0, 0.9f}, Vector3::right(), "slab", 8.0f, Vector3::left()},
        ShapeRayCase{"slab_along_its_long_side", {10, 0, -9}, Vector3::forward(), "slab", 8.0f, Vector3::back()},
        ShapeRayCase{"slab_slanted", {6, 4.75f, 0}, {1, -1, 0}, "slab", 4.0f * 1.41421356f, Vector3::up()},
        ShapeRayCase{"past_the_turned_slab", {0, 0, 1.1f}, Vector3::right(), nullptr, 0, {}},
        ShapeRayCase{"over_the_scaled_slab", {0, 0.8f, 0}, Vector3::right(), nullptr, 0, {}},
        ShapeRayCase{"from_inside_the_slab", {10, 0, 0}, Vector3::down(), nullptr, 0, {}},
        ShapeRayCase{"lower_part", {0, 0, 10}, Vector3::forward(), "lower", 9.5f, Vector3::back()},
        ShapeRayCase{"upper_part", {0, 3, 10}, Vector3::forward(), "upper", 9.5f, Vector3::back()},
        ShapeRayCase{"upper_from_above", {0, 10, 20}, Vector3::down(), "upper", 6.5f, Vector3::up()},
        ShapeRayCase{"between_the_parts", {0, 1.5f, 10}, Vector3::forward(), nullptr, 0, {}}),
    [](const auto& info) { return std::string(info.param.name); });
