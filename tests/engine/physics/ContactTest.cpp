#include "PhysicsFixture.h"

#include "engine/core/Time.h"

#include <functional>

using namespace engine;

namespace {

// Moves its object by its transform each frame, as game code does.
class Mover : public Component {
 public:
  explicit Mover(Vector3 v) : velocity(v) {}
  void Update() override { transform()->Translate(velocity * Time::deltaTime, Space::World); }
  Vector3 velocity;
};

// Runs a callback on the first trigger or collision it gets.
class OnTouch : public Component {
 public:
  explicit OnTouch(std::function<void(Component*, GameObject*)> fn) : fn_(std::move(fn)) {}
  void OnTriggerEnter(Collider* other) override { Fire(other->gameObject()); }
  void OnCollisionEnter(const Collision& c) override { Fire(c.gameObject); }

 private:
  void Fire(GameObject* other) {
    if (fired_) return;
    fired_ = true;
    fn_(this, other);
  }
  std::function<void(Component*, GameObject*)> fn_;
  bool fired_ = false;
};

enum class Drive { DynamicVelocity, DynamicTransform, KinematicTransform };

struct TriggerCase {
  const char* name;
  Drive drive;
};

class TriggerTest : public PhysicsTest, public ::testing::WithParamInterface<TriggerCase> {
 protected:
  // A runner box heading +z at 5 m/s through a 2 m trigger gate at z = 5.
  BoxCollider* Runner(std::vector<std::string>* log) {
    BoxCollider* runner = Box("runner", {0, 0, 0}, {0.5f, 0.5f, 0.5f});
    runner->gameObject()->AddComponent<Journal>(log);
    Rigidbody* rb = Body(runner, false);
    switch (GetParam().drive) {
      case Drive::DynamicVelocity: rb->SetVelocity({0, 0, 5}); break;
      case Drive::DynamicTransform: runner->gameObject()->AddComponent<Mover>(Vector3(0, 0, 5)); break;
      case Drive::KinematicTransform:
        rb->SetIsKinematic(true);
        runner->gameObject()->AddComponent<Mover>(Vector3(0, 0, 5));
        break;
    }
    return runner;
  }
};

}  // namespace

TEST_P(TriggerTest, EnterStayExitOnBothSides) {
  std::vector<std::string> log;
  BoxCollider* gate = Box("gate", {0, 0, 5}, {2, 2, 2}, true);
  gate->gameObject()->AddComponent<Journal>(&log);
  // A static box inside the gate: static colliders never report to triggers.
  Box("post", {0.5f, 0.5f, 5}, {0.2f, 0.2f, 0.2f})->gameObject()->AddComponent<Journal>(&log);
  Runner(&log);
  Seconds(2.4f);

  for (const char* side : {"runner:Trigger%:gate", "gate:Trigger%:runner"}) {
    auto entry = [side](const char* what) {
      std::string s = side;
      return s.replace(s.find('%'), 1, what);
    };
    const std::string enter = entry("Enter"), stay = entry("Stay"), exit = entry("Exit");
    EXPECT_EQ(Count(log, enter), 1) << enter;
    EXPECT_EQ(Count(log, exit), 1) << exit;
    // Inside for about half a second: a stay report each 1/50 s step.
    EXPECT_GE(Count(log, stay), 20) << stay;
    EXPECT_LE(Count(log, stay), 30) << stay;
    EXPECT_LT(IndexOf(log, enter), IndexOf(log, stay));
    auto lastStay = std::find(log.rbegin(), log.rend(), stay).base() - log.begin() - 1;
    EXPECT_LT(lastStay, IndexOf(log, exit));
  }
  for (const std::string& e : log) EXPECT_EQ(e.find("post"), std::string::npos) << e;
}

// Switching a collider off or removing its object while inside sends nothing more.
TEST_P(TriggerTest, SwitchedOffSendsNoExit) {
  enum class How { DisableCollider, Deactivate, Destroy };
  for (bool onGate : {true, false}) {
    for (How how : {How::DisableCollider, How::Deactivate, How::Destroy}) {
      SCOPED_TRACE(testing::Message() << "gate " << onGate << " how " << static_cast<int>(how));
      FreshScene();
      std::vector<std::string> log;
      BoxCollider* gate = Box("gate", {0, 0, 5}, {2, 2, 2}, true);
      gate->gameObject()->AddComponent<Journal>(&log);
      BoxCollider* runner = Runner(&log);
      Seconds(1.0f);  // well inside
      ASSERT_EQ(Count(log, "gate:TriggerEnter:runner"), 1);
      ASSERT_GT(Count(log, "gate:TriggerStay:runner"), 0);

      BoxCollider* target = onGate ? gate : runner;
      switch (how) {
        case How::DisableCollider: target->SetEnabled(false); break;
        case How::Deactivate: target->gameObject()->SetActive(false); break;
        case How::Destroy: Object::Destroy(target->gameObject()); break;
      }
      const size_t before = log.size();
      Seconds(1.5f);
      for (size_t i = before; i < log.size(); ++i) ADD_FAILURE() << "late report " << log[i];
    }
  }
}

// Colliders laid where bodies already stand (a new level around the runner)
// touch them on the next step, though nothing moved.
TEST_F(PhysicsTest, StaticsLaidAroundStillBodiesTouchThem) {
  std::vector<std::string> log;
  BoxCollider* still = Box("still", {0, 0, 0}, {0.5f, 0.5f, 0.5f});
  Body(still, false)->SetIsKinematic(true);
  still->gameObject()->AddComponent<Journal>(&log);
  BoxCollider* floating = Box("floating", {10, 0, 0}, {0.5f, 0.5f, 0.5f});
  Body(floating, false);
  floating->gameObject()->AddComponent<Journal>(&log);
  Seconds(1.0f);
  ASSERT_TRUE(log.empty());

  Box("gate", {0, 0, 0}, {2, 2, 2}, true);
  Box("slab", {10, -0.4f, 0}, {2, 0.5f, 2});
  Frames(3);
  EXPECT_EQ(Count(log, "still:TriggerEnter:gate"), 1);
  EXPECT_EQ(Count(log, "floating:CollisionEnter:slab"), 1);
}

INSTANTIATE_TEST_SUITE_P(Drives, TriggerTest,
                         ::testing::Values(TriggerCase{"dynamic_velocity", Drive::DynamicVelocity},
                                           TriggerCase{"dynamic_transform", Drive::DynamicTransform},
                                           TriggerCase{"kinematic_transform", Drive::KinematicTransform}),
                         [](const auto& info) { return std::string(info.param.name); });

// A falling body touches the ground (enter on both, with contacts facing each
// side), then is lifted off it (exit on both). On layers the matrix ignores,
// it falls through without a word.
TEST_F(PhysicsTest, CollisionEnterExitAndLayerMatrix) {
  for (bool ignored : {false, true}) {
    SCOPED_TRACE(ignored ? "ignored layers" : "colliding layers");
    FreshScene();
    std::vector<std::string> log;
    BoxCollider* ground = Box("ground", {0, 0, 0}, {10, 1, 10});
    ground->gameObject()->SetLayer(9);
    auto* groundLog = ground->gameObject()->AddComponent<Journal>(&log);
    BoxCollider* ball = Box("ball", {0, 2.5f, 0});
    ball->gameObject()->SetLayer(8);
    auto* ballLog = ball->gameObject()->AddComponent<Journal>(&log);
    Rigidbody* rb = Body(ball);
    rb->SetConstraints(RigidbodyConstraints::FreezeRotation);
    if (ignored) Physics::IgnoreLayerCollision(8, 9);
    EXPECT_EQ(Physics::GetIgnoreLayerCollision(9, 8), ignored);

    Seconds(1.5f);
    if (ignored) {
      EXPECT_LT(ball->transform()->position().y, -2.0f);
      EXPECT_TRUE(log.empty());
      continue;
    }
    EXPECT_NEAR(ball->transform()->position().y, 1.0f, 0.05f);
    ASSERT_EQ(Count(log, "ball:CollisionEnter:ground"), 1);
    ASSERT_EQ(Count(log, "ground:CollisionEnter:ball"), 1);
    const Collision& seenByBall = ballLog->lastEnter;
    EXPECT_EQ(seenByBall.collider, ground);
    EXPECT_EQ(seenByBall.rigidbody, nullptr);
    ASSERT_GT(seenByBall.contactCount(), 0);
    EXPECT_GT(seenByBall.GetContact(0).normal.y, 0.99f);
    EXPECT_NEAR(seenByBall.GetContact(0).point.y, 0.5f, 0.05f);
    EXPECT_GT(seenByBall.relativeVelocity.y, 4.0f);  // the ground comes up at it
    const Collision& seenByGround = groundLog->lastEnter;
    EXPECT_EQ(seenByGround.rigidbody, rb);
    ASSERT_GT(seenByGround.contactCount(), 0);
    EXPECT_LT(seenByGround.GetContact(0).normal.y, -0.99f);
    EXPECT_EQ(seenByGround.GetContact(0).thisCollider, ground);
    EXPECT_LT(seenByGround.relativeVelocity.y, -4.0f);

    rb->SetUseGravity(false);
    ball->transform()->SetPosition({0, 5, 0});
    Seconds(0.5f);
    EXPECT_EQ(Count(log, "ball:CollisionExit:ground"), 1);
    EXPECT_EQ(Count(log, "ground:CollisionExit:ball"), 1);
    EXPECT_EQ(log.size(), 4u);
  }
}

// Callbacks may give the touched block a body or destroy what they touched.
TEST_F(PhysicsTest, CallbacksMayRestructureTheWorld) {
  std::vector<std::string> log;
  BoxCollider* block = Box("block", {0, 3, 0});
  block->gameObject()->AddComponent<Journal>(&log);
  block->gameObject()->AddComponent<OnTouch>(
      [](Component* self, GameObject*) { self->gameObject()->AddComponent<Rigidbody>(); });
  BoxCollider* ball = Box("ball", {0, 4, 0});  // resting on the block
  ball->gameObject()->AddComponent<Journal>(&log);
  Body(ball)->SetConstraints(RigidbodyConstraints::FreezeRotation);

  BoxCollider* coin = Box("coin", {3, 0, 0}, {0.5f, 0.5f, 0.5f}, true);
  coin->gameObject()->AddComponent<Journal>(&log);
  coin->gameObject()->AddComponent<OnTouch>([](Component* self, GameObject*) { Object::Destroy(self->gameObject()); });
  BoxCollider* runner = Box("runner", {0, 0, 0}, {0.5f, 0.5f, 0.5f});
  runner->gameObject()->AddComponent<Journal>(&log);
  Body(runner, false)->SetVelocity({5, 0, 0});

  Seconds(1.5f);
  // The block became dynamic on the first touch and falls with the ball on it.
  ASSERT_NE(block->attachedRigidbody(), nullptr);
  EXPECT_LT(block->transform()->position().y, 0.0f);
  EXPECT_EQ(Count(log, "ball:CollisionEnter:block"), 1);
  EXPECT_EQ(Count(log, "ball:CollisionExit:block"), 0);
  // The coin went on its first touch and never reported an exit.
  EXPECT_EQ(GameObject::Find("coin"), nullptr);
  EXPECT_EQ(Count(log, "runner:TriggerExit:coin"), 0);
  EXPECT_EQ(Count(log, "coin:TriggerStay:runner"), 0);
  EXPECT_LE(Count(log, "runner:TriggerEnter:coin"), 1);
}

// Pairs that begin in one step are reported in the order of their colliders'
// instance ids (lower id first), not of where the colliders sit in memory, so
// a run that makes the same objects in the same order reports the same way.
TEST_F(PhysicsTest, PairsBeginInOrderOfInstanceIds) {
  std::vector<std::string> log;
  BoxCollider* still = Box("still", {0, 0, 0}, {0.5f, 0.5f, 0.5f});
  Body(still, false)->SetIsKinematic(true);
  still->gameObject()->AddComponent<Journal>(&log);
  Seconds(0.5f);
  ASSERT_TRUE(log.empty());

  // Gates laid at once, made again until their ids and their addresses
  // disagree on the order (else the check below could not tell them apart).
  std::vector<BoxCollider*> gates;
  auto ordered = [&gates](auto key) {
    std::vector<BoxCollider*> v = gates;
    std::sort(v.begin(), v.end(), [&key](BoxCollider* x, BoxCollider* y) { return key(x) < key(y); });
    return v;
  };
  auto byId = [](BoxCollider* c) { return c->GetInstanceID(); };
  auto byAddress = [](BoxCollider* c) { return reinterpret_cast<uintptr_t>(c); };
  for (int attempt = 0; attempt < 20; ++attempt) {
    for (BoxCollider* g : gates) Object::DestroyImmediate(g->gameObject());
    gates.clear();
    for (int i = 0; i < 6; ++i) {
      gates.push_back(
          Box("gate" + std::to_string(gates.size()), {0, 0, 0.1f * static_cast<float>(i)}, {2, 2, 2}, true));
      // Spares in between leave holes in the slots and the heap alike.
      if ((attempt + i) % 3 == 0) Object::DestroyImmediate(GameObject::Create("spare"));
    }
    if (ordered(byId) != ordered(byAddress)) break;
  }
  ASSERT_NE(ordered(byId), ordered(byAddress));

  Frames(3);
  std::vector<std::string> expected;
  for (BoxCollider* g : ordered(byId)) expected.push_back("still:TriggerEnter:" + g->gameObject()->name());
  std::vector<std::string> entered;
  for (const std::string& entry : log) {
    if (entry.find(":TriggerEnter:") != std::string::npos) entered.push_back(entry);
  }
  EXPECT_EQ(entered, expected);
}
