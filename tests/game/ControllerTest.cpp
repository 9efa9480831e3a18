// The level life cycle on the real game scene: level kinds, energy and the
// special state, failure, revive and the reward pay-outs.
#include "tests/support/GameSceneTest.h"

#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/core/Random.h"
#include "game/Const.h"
#include "game/GameEvents.h"
#include "engine/physics/Rigidbody.h"
#include "ui/hud/PausePanel.h"
#include "world/ChaseItem.h"
#include "world/ChaseItemManager.h"
#include "world/Player.h"
#include "world/PlayerCtrl.h"
#include "ui/hud/RestartPanel.h"
#include "ui/hud/RevivePanel.h"

#include <fstream>
#include <functional>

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

// The scene is woken as the game wakes it, once it is complete: its levels
// have the chase character the game's have.
TEST_F(ControllerTest, ALevelHasItsChaseCharacterAsInTheGame) {
  StartScene(2);
  ASSERT_TRUE(gc->chaseItemManager);
  EXPECT_FALSE(ChaseItemManager::curItems.empty());
  ChaseItem* item = gc->chaseItemManager->curItem.get();
  ASSERT_NE(item, nullptr);
  EXPECT_TRUE(item->gameObject()->activeInHierarchy());
}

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
  EXPECT_TRUE(gc->canControl) << "the revived body takes presses at once";
  EXPECT_TRUE(PlayerData::GetInstance()->IsSpecialState);
  EXPECT_EQ(PlayerData::GetInstance()->Energy, 0);
}

struct FallCase {
  const char* name;
  float height;  // the body's shape when it fell
  float waited;  // seconds on the revive panel, falling all the while
};

class ReviveAfterFallTest : public ControllerTest, public ::testing::WithParamInterface<FallCase> {};

// However long the revive panel waited, the body comes back on the track at
// rest and neutral, stays there, and a drag shapes it at once; a new press
// stops the wobble of the last release.
TEST_P(ReviveAfterFallTest, TheRevivedBodyStandsAndAnswersAtOnce) {
  const FallCase& c = GetParam();
  Random::InitState(7);  // the same track and chase character every time
  StartScene(2);
  LoadAllAds();
  StartRun();
  Run(1.0f);  // the start hop has turned the body to the track
  Player* body = Body();
  body->Shift(c.height - 1.0f);
  int fails = 0;
  const int listener = GameEvents::LevelFailed.Add([&](int) { ++fails; });
  gc->hasStart = true;
  body->canMove = false;                                       // it stands where it is put: only the floor holds it
  body->transform()->SetPosition(Vector3(0.0f, -2.5f, 5.0f));  // under the start piece
  Frames(1);
  ASSERT_EQ(fails, 1);
  ASSERT_TRUE(Shown("RevivePanel"));
  const auto press = [](float y) { Input::InjectPointerDown(Vector2(300.0f, y)); };
  const auto move = [](float y) { Input::InjectPointerMove(Vector2(300.0f, y)); };
  const auto release = [](float y) { Input::InjectPointerUp(Vector2(300.0f, y)); };
  press(700.0f);  // let go while the panel waits
  Frames(1);
  release(640.0f);
  Run(c.waited);
  ASSERT_LT(body->rigid->velocity().y, -4.0f) << "it fell all the time";

  gc->GetReward("unit", Const::REWARD_REVIVE, 0);
  EXPECT_LT(body->rigid->velocity().magnitude(), 1e-3f);
  EXPECT_TRUE(Approximately(body->transform()->localScale(), Vector3::one(), 1e-3f));
  EXPECT_TRUE(gc->canControl);
  Run(1.5f);
  EXPECT_EQ(fails, 1) << "no second fall";
  EXPECT_NEAR(body->transform()->position().y, 0.0f, 0.05f) << "standing on the track";

  // The chase character's turns hold new presses back as the body's own do;
  // the presses below come between them.
  for (int i = 0; i < 200 && !gc->canControl; ++i) Frames(1);
  ASSERT_TRUE(gc->canControl);
  press(800.0f);
  Frames(1);
  EXPECT_TRUE(Approximately(body->transform()->localScale(), Vector3::one(), 1e-3f)) << "a press alone moves nothing";
  move(830.0f);
  Frames(1);
  EXPECT_NEAR(body->transform()->localScale().y, 1.3f, 1e-3f);
  release(830.0f);
  Frames(3);
  ASSERT_TRUE(body->duangTween);
  press(830.0f);
  Frames(1);
  EXPECT_FALSE(body->duangTween->IsPlaying()) << "the new press holds the wobble";
  release(830.0f);
  Frames(1);
  GameEvents::LevelFailed.Remove(listener);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReviveAfterFallTest,
                         ::testing::Values(FallCase{"FlatAtOnce", 0.4f, 0.5f},
                                           FallCase{"NeutralAfterThreeSeconds", 1.0f, 3.0f},
                                           FallCase{"TallAfterSixSeconds", 1.6f, 6.0f},
                                           FallCase{"FlatAfterSixSeconds", 0.4f, 6.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ControllerTest, RewardKindsGrantExactlyTheirReward) {
  StartScene(2, 40);
  int diamonds = 0, fivefold = 0, rewardLevel = 0;
  gc->DiamondReward.Add([&] { ++diamonds; });
  gc->QuitupleCoinReward.Add([&] { ++fivefold; });
  gc->RewardLevelQuitupleCoins.Add([&] { ++rewardLevel; });

  gc->GetReward("unit", "REWARD_UNKNOWN", 0);
  gc->GetReward("unit", "reward_get150coin", 0);  // case matters
  EXPECT_EQ(PlayerData::GetInstance()->Coin(), 40);
  gc->GetReward("unit", Const::REWARD_GET150COIN, 0);
  EXPECT_EQ(PlayerData::GetInstance()->Coin(), 190);
  EXPECT_EQ(PlayerPrefs::GetInt(Const::PLAYER_COIN, 0), 190);  // saved by the reward at once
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

namespace {

struct LateReviveCase {
  const char* name;
  double rewardAfterClose;  // seconds of network time after the video closed
  bool skipAndRestart;      // what the player does before the reward comes
  bool revived;
};

class LateReviveTest : public ControllerTest, public ::testing::WithParamInterface<LateReviveCase> {};

// The network may report a watched video's reward after its close. On the
// revive panel that still offers it, the reward revives, even when it comes
// after the element asked for its next video; after a skip and a restart it
// must leave the new level alone under its start screen.
TEST_P(LateReviveTest, ALateReviveRewardRevivesOnlyTheFallItWasFor) {
  const LateReviveCase& c = GetParam();
  Configure([&](sdk::AdNetworkSettings& s) {
    s.autoClose = true;
    s.videoLength = 15.0;
    s.rewardAfterClose = c.rewardAfterClose;
  });
  StartScene(2);
  LoadAllAds();
  StartRun();
  Run(1.0f);
  gc->hasStart = true;
  gc->Fail();
  ASSERT_TRUE(Shown("RevivePanel"));
  Run(2.1f);  // the skip button is up
  auto* revive = PanelComponent<RevivePanel>("RevivePanel");
  Tap(revive->btn_Revive.get());
  ASSERT_TRUE(Net().FullScreenShown());
  Net().AdvanceTime(15.0);  // watched to the end; it closes by itself, the reward still to come
  Frames(3);
  ASSERT_FALSE(Net().FullScreenShown());
  ASSERT_FALSE(Engine::Instance().suspended());
  ASSERT_EQ(Ad(MoPubAdUnit::RewardedVideoAdUnits)->state, AdState::End);
  ASSERT_FALSE(gc->hasStart);

  double waited = 0.0;  // network time since the close
  if (c.skipAndRestart) {
    Tap(revive->btn_Skip.get());
    ASSERT_TRUE(Shown("RestartPanel"));
    ASSERT_TRUE(Net().FullScreenShown()) << "the skip's interstitial";
    waited = 3.0;  // it closes by itself
    Net().AdvanceTime(waited);
    Frames(3);
    Tap(PanelComponent<RestartPanel>("RestartPanel")->btn_Restart.get());
    ASSERT_TRUE(Shown("StartPanel"));
  } else {
    Run(1.2f);  // the element asks for its next video
    ASSERT_EQ(Ad(MoPubAdUnit::RewardedVideoAdUnits)->state, AdState::Loading);
  }
  const Vector3 at = Body()->transform()->position();
  Net().AdvanceTime(c.rewardAfterClose - waited);
  Frames(2);
  EXPECT_EQ(gc->hasStart, c.revived);
  EXPECT_EQ(PlayerData::GetInstance()->IsSpecialState, c.revived);
  EXPECT_FALSE(Shown("RevivePanel"));
  if (!c.revived) {
    EXPECT_TRUE(Shown("StartPanel"));
    EXPECT_FALSE(Shown("MainPanel"));
    // It settles onto the start piece meanwhile; a revive would put it 2 units ahead.
    const Vector3 now = Body()->transform()->position();
    EXPECT_NEAR(now.x, at.x, 1e-3f) << "the new level's body was moved";
    EXPECT_NEAR(now.z, at.z, 1e-3f) << "the new level's body was moved";
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, LateReviveTest,
                         ::testing::Values(LateReviveCase{"AfterTheNextRequest", 2.0, false, true},
                                           LateReviveCase{"AfterASkipAndARestart", 3.5, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// The screen is kept on exactly while the run is live: not on the start
// screen or during the start hop, not paused, not on a screen after a fall or
// a finish; and a game scene that goes takes its wish with it.
TEST_F(ControllerTest, TheScreenIsKeptOnOnlyWhileTheRunIsLive) {
  StartScene(2);
  struct Step {
    const char* what;
    std::function<void()> act;
    bool awake;
  } steps[] = {
      {"the start screen", [] { Frames(1); }, false},
      {"the tap, the hop under way",
       [this] {
         TapAt(Panel("StartPanel")->transform()->Find("TapArea")->gameObject()->GetComponent<RectTransform>());
       },
       false},
      {"the hop done: running", [] { Run(0.8f); }, true},
      {"paused", [] { Tap(MainPanel::Instance->btn_Pause.get()); }, false},
      {"paused a while", [] { Run(1.0f); }, false},
      {"resumed", [this] { Tap(PanelComponent<PausePanel>("PausePanel")->btn_Resume.get()); }, true},
      {"fallen",
       [this] {
         gc->Fail();
         Frames(1);
       },
       false},
      {"revived",
       [this] {
         gc->Revive();
         Panel("RestartPanel")->SetActive(false);
         Frames(1);
       },
       true},
      {"finished",
       [this] {
         gc->LevelFinish();
         Frames(1);
       },
       false},
      {"the next run",
       [this] {
         gc->hasStart = true;
         Frames(1);
       },
       true},
      {"the scene gone",
       [this] {
         Object::Destroy(gc->gameObject());
         Frames(1);
       },
       false},
  };
  for (const Step& step : steps) {
    step.act();
    EXPECT_EQ(Screen::keepAwake, step.awake) << step.what;
  }
  EXPECT_EQ(Time::timeScale, 1.0f);
}
