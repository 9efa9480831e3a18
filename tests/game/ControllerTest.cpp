// The level life cycle on the real game scene: level kinds, energy and the
// special state, failure, revive and the reward pay-outs.
#include "tests/support/GameSceneTest.h"

#include "engine/prefs/PlayerPrefs.h"
#include "game/Const.h"
#include "world/Player.h"
#include "world/PlayerCtrl.h"

#include <fstream>

using namespace engine;

namespace {

class ControllerTest : public GameSceneTest {
 protected:
  bool Shown(const char* panel) const { return Panel(panel)->activeSelf(); }
  Player* Body() const { return gc->playerCtrl->curPlayer.get(); }
  std::string AnalyticsText() const {
    sdk::Analytics::Flush();
    std::ifstream in(analytics_);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

}  // namespace

TEST_F(ControllerTest, EverySixthLevelIsARewardLevel) {
  for (int level : {5, 6, 7, 12, 18}) {
    SCOPED_TRACE(level);
    StartScene(level);
    bool reward = level % 6 == 0;
    EXPECT_EQ(gc->IsRewardLevel(), reward);
    EXPECT_EQ(gc->rewarBG->activeSelf(), reward);
    EXPECT_FALSE(gc->hasStart);
    EXPECT_FALSE(gc->canControl);
    EXPECT_TRUE(Shown("StartPanel"));
    EXPECT_FALSE(Shown("MainPanel"));
    // The first level begins before the app-events service is up, so its
    // event is dropped; a restart (the same number) is sent.
    gc->NextLevel();
    EXPECT_NE(AnalyticsText().find("\"START_LEVEL_" + std::to_string(level) + "\""), std::string::npos);
    TearDown();
    SetUp();
  }
}

TEST_F(ControllerTest, TheEighthEnergyPointStartsTheSpecialStateOnlyInNormalLevels) {
  for (int level : {7, 6}) {
    SCOPED_TRACE(level);
    StartScene(level);
    PlayerData* data = PlayerData::GetInstance();
    data->Energy = 7;
    gc->AddEnergy();
    if (level == 7) {
      EXPECT_TRUE(data->IsSpecialState);
      EXPECT_EQ(data->Energy, 0);
      EXPECT_TRUE(gc->SpecialBGTrans->gameObject()->activeSelf());
    } else {
      EXPECT_FALSE(data->IsSpecialState);
      EXPECT_EQ(data->Energy, 7);  // a reward level gathers no energy
    }
    TearDown();
    SetUp();
  }
}

TEST_F(ControllerTest, NextLevelEndsARunningSpecialState) {
  StartScene(3);
  gc->EnterSpecialTime();
  ASSERT_TRUE(PlayerData::GetInstance()->IsSpecialState);
  gc->NextLevel();
  EXPECT_FALSE(PlayerData::GetInstance()->IsSpecialState);
  EXPECT_FALSE(gc->SpecialBGTrans->gameObject()->activeSelf());
  EXPECT_EQ(PlayerData::GetInstance()->CurLevel, 3);  // a restart keeps the number
}

TEST_F(ControllerTest, ReviveSetsTheBodyBackTwoUnitsAheadLiveAndSpecial) {
  StartScene(2);
  Player* body = Body();
  ASSERT_NE(body, nullptr);
  body->transform()->SetPositionAndRotation(Vector3(-4, -3, 20), Quaternion::Euler(0, -90, 0));
  gc->canControl = false;
  gc->Revive();
  EXPECT_TRUE(Approximately(body->transform()->position(), Vector3(-6, 0, 20), 1e-3f));
  EXPECT_TRUE(gc->hasStart);
  EXPECT_FALSE(gc->canControl);
  EXPECT_TRUE(PlayerData::GetInstance()->IsSpecialState);
  EXPECT_EQ(PlayerData::GetInstance()->Energy, 0);
}

TEST_F(ControllerTest, RewardKindsGrantExactlyTheirReward) {
  StartScene(2, 40);
  int diamonds = 0, fivefold = 0, rewardLevel = 0;
  gc->DiamondReward.Add([&] { ++diamonds; });
  gc->QuitupleCoinReward.Add([&] { ++fivefold; });
  gc->RewardLevelQuitupleCoins.Add([&] { ++rewardLevel; });
  int savedCoins = PlayerPrefs::GetInt(Const::PLAYER_COIN, 0);

  gc->GetReward("unit", "REWARD_UNKNOWN", 0);
  gc->GetReward("unit", "reward_get150coin", 0);  // case matters
  EXPECT_EQ(PlayerData::GetInstance()->Coin(), 40);
  gc->GetReward("unit", Const::REWARD_GET150COIN, 0);
  EXPECT_EQ(PlayerData::GetInstance()->Coin(), 190);
  EXPECT_EQ(PlayerPrefs::GetInt(Const::PLAYER_COIN, 0), savedCoins);  // not saved by the reward
  gc->GetReward("unit", Const::REWARD_GETDIAMONDS, 0);
  gc->GetReward("unit", Const::REWARD_GETQUITUPLECOIN, 0);
  gc->GetReward("unit", Const::REWARD_GET_REWARDLEVEL_QUITUPLECOINS, 0);
  EXPECT_EQ(diamonds, 1);
  EXPECT_EQ(fivefold, 1);
  EXPECT_EQ(rewardLevel, 1);

  Panel("RevivePanel")->SetActive(true);
  gc->GetReward("unit", Const::REWARD_REVIVE, 0);
  EXPECT_FALSE(Shown("RevivePanel"));
  EXPECT_TRUE(gc->hasStart);
}

TEST_F(ControllerTest, FailOffersReviveOnlyWithARewardedVideoLoaded) {
  StartScene(2);
  gc->hasStart = true;
  gc->Fail();
  EXPECT_TRUE(Shown("RestartPanel"));
  EXPECT_FALSE(Shown("RevivePanel"));
  EXPECT_FALSE(gc->hasStart);
  Panel("RestartPanel")->SetActive(false);

  LoadAllAds();
  ASSERT_EQ(Ad(MoPubAdUnit::RewardedVideoAdUnits)->state, AdState::Loaded);
  gc->hasStart = true;
  gc->Fail();
  EXPECT_TRUE(Shown("RevivePanel"));
}

TEST_F(ControllerTest, FinishingARewardLevelAdvancesSavesAndShowsItsScreen) {
  StartScene(6);
  gc->LevelFinish();
  EXPECT_EQ(PlayerData::GetInstance()->CurLevel, 7);
  EXPECT_EQ(PlayerPrefs::GetInt(Const::PLAYER_CURLEVEL, 1), 7);
  EXPECT_TRUE(Shown("RewardLevelFinishPanel"));
  EXPECT_FALSE(Shown("NextPanel"));
  EXPECT_TRUE(gc->IsRewardLevel());  // still describes the finished level
}
