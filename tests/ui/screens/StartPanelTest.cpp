// The start screen's idle animations go at a lower rate while it waits for
// the player, and at the full rate from a touch on, or under another screen.
#include "tests/support/GameSceneTest.h"

#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "ui/screens/StartPanel.h"

namespace {

class StartScreenRate : public GameSceneTest {
 protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    StartScene(1);
  }
  static float Rate() { return engine::RenderSystem::idleFrameRate(); }
};

TEST_F(StartScreenRate, IdleAnimationsSlowDownASecondAfterThePointerLastMoved) {
  EXPECT_EQ(Rate(), 0.0f) << "just come up";
  Run(1.1f);
  EXPECT_GT(Rate(), 0.0f);
  EXPECT_LT(Rate(), 60.0f);

  engine::Input::InjectPointerMove(engine::Vector2(540, 300));
  Frames(1);
  EXPECT_EQ(Rate(), 0.0f) << "the pointer moved";
  Run(0.5f);
  EXPECT_EQ(Rate(), 0.0f) << "only just now";
  Run(0.6f);
  EXPECT_GT(Rate(), 0.0f);
}

TEST_F(StartScreenRate, FullRateUnderTheSkinShopAndOnceTheRunStarts) {
  Run(1.1f);
  ASSERT_GT(Rate(), 0.0f);
  Tap(PanelComponent<StartPanel>("StartPanel")->btn_Customize.get());
  ASSERT_TRUE(Shown("SkinPanel"));
  Run(1.5f);
  EXPECT_EQ(Rate(), 0.0f) << "the shop is over the start screen";
  Panel("SkinPanel")->SetActive(false);
  Run(1.1f);
  ASSERT_GT(Rate(), 0.0f);
  StartRun();
  EXPECT_EQ(Rate(), 0.0f) << "a running level is drawn at the full rate";
}

}  // namespace
