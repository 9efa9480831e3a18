// Coins on a laid track: the picture spins, the trigger the body collects
// by stands still (the physics need not move it every step).
#include "tests/support/GameSceneTest.h"

#include "engine/physics/Collider.h"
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
