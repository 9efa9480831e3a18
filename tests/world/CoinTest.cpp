// Coins on a laid track: the picture spins, the trigger the body collects
// by stands still (the physics need not move it every step).
#include "tests/support/GameSceneTest.h"

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "world/Coin.h"

using namespace engine;

class CoinTest : public GameSceneTest {};

TEST_F(CoinTest, ACoinsPictureSpinsWhileItsTriggerStandsStill) {
  StartScene(2);
  Coin* coin = gc->transform()->Find("LevelBuilder")->gameObject()->GetComponentInChildren<Coin>();
  ASSERT_NE(coin, nullptr);
  Transform* trigger = coin->transform()->Find("Coin");
  Transform* model = coin->transform()->Find(Coin::kModelName);
  ASSERT_NE(trigger, nullptr);
  ASSERT_NE(model, nullptr);
  ASSERT_NE(trigger->gameObject()->GetComponent<Collider>(), nullptr);
  // The camera swings in from its start pose: wait until it sees the coin
  // (where that is depends on the level's layout), and a frame more, as the
  // picture turns in the frame after one it was seen in.
  const Renderer* picture = model->gameObject()->GetComponent<Renderer>();
  ASSERT_NE(picture, nullptr);
  for (int i = 0; i < 60 && !picture->isVisible(); ++i) Frames(1);
  ASSERT_TRUE(picture->isVisible());
  Frames(1);
  const uint32_t triggerMoves = trigger->changeCount();
  const Quaternion before = model->rotation();
  Run(0.5f);
  EXPECT_EQ(trigger->changeCount(), triggerMoves);
  // Against a positive yaw, 90 degrees a second, about the pickup's own up.
  const Quaternion turned = model->rotation() * Quaternion::Inverse(before);
  const Vector3 axis = turned * Vector3::right();
  const Vector3 up = coin->transform()->up();
  EXPECT_NEAR(Vector3::Dot(axis, up), 0.0f, 1e-3f);
  EXPECT_NEAR(Quaternion::Angle(before, model->rotation()), 45.0f, 1.0f);
}

// A coin no camera sees keeps its picture still, and turns with the others
// again once seen.
TEST_F(CoinTest, ACoinOutOfSightDoesNotTurn) {
  StartScene(2);
  Coin* coin = gc->transform()->Find("LevelBuilder")->gameObject()->GetComponentInChildren<Coin>();
  ASSERT_NE(coin, nullptr);
  Transform* model = coin->transform()->Find(Coin::kModelName);
  ASSERT_NE(model, nullptr);
  const Vector3 home = coin->transform()->position();
  coin->transform()->SetPosition(home + Vector3(0.0f, -500.0f, 0.0f));
  Run(0.1f);
  const uint32_t still = model->changeCount();
  Run(0.5f);
  EXPECT_EQ(model->changeCount(), still) << "an unseen coin turned";

  coin->transform()->SetPosition(home);
  Run(0.1f);
  EXPECT_NE(model->changeCount(), still);
  // The same angle as a coin that was seen all along.
  const float expected = Coin::SpinAt(Time::time);
  const Quaternion rest = Quaternion::Euler(90.0f, 0.0f, 0.0f);
  EXPECT_NEAR(Quaternion::Angle(model->localRotation(), Quaternion::AngleAxis(expected, Vector3::up()) * rest), 0.0f,
              0.5f);
}

TEST(CoinSpin, TurnsAgainstAPositiveYawAndStaysInOneTurn) {
  struct Case {
    double time;
    float degrees;
  };
  for (const Case& c :
       {Case{0.0, 0.0f}, Case{1.0, 270.0f}, Case{4.0, 0.0f}, Case{5.5, 225.0f}, Case{36000.25, 337.5f}}) {
    EXPECT_NEAR(Coin::SpinAt(c.time), c.degrees, 1e-3f) << c.time;
  }
}
