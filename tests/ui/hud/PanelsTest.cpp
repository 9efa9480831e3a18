// Pause, revive, restart and the start screen.
#include "HudFixture.h"

#include <algorithm>
#include <string>

using namespace engine;

namespace {

class ReviveTest : public HudTest, public ::testing::WithParamInterface<bool> {};

// The skip button hides for 2 s of every appearance and fades in; skipping,
// or letting the 7 s run out, leads to the restart panel and an interstitial.
TEST_P(ReviveTest, SkipAppearsAfterTwoSecondsAndTheCountdownGivesUpAfterSeven) {
  const bool tapSkip = GetParam();
  StartScene(2);
  LoadAllAdsButTheInterstitial();
  ASSERT_EQ(Ad(MoPubAdUnit::RewardedVideoAdUnits)->state, AdState::Loaded);
  ASSERT_EQ(Ad(MoPubAdUnit::InterstitialAdUnits)->state, AdState::Loading);
  StartRun();
  gc->Fail();  // the body fell with a video ready
  Frames(1);
  ASSERT_TRUE(Panel("RevivePanel")->activeSelf());
  auto* revive = PanelComponent<RevivePanel>("RevivePanel");
  GameObject* skip = revive->btn_Skip->gameObject();
  Text* skipText = skip->GetComponent<Text>();

  Run(1.9f);
  EXPECT_FALSE(skip->activeSelf());
  EXPECT_NEAR(revive->img_CountDown->fillAmount(), 1.0f - 1.9f / 7.0f, 0.01f);
  Run(0.2f);
  ASSERT_TRUE(skip->activeSelf());
  EXPECT_LT(skipText->alpha(), 0.5f) << "fading in";
  Run(1.0f);
  EXPECT_FLOAT_EQ(skipText->alpha(), 1.0f);

  if (tapSkip) {
    Tap(revive->btn_Skip.get());
  } else {
    Run(3.8f);
    EXPECT_TRUE(Panel("RevivePanel")->activeSelf()) << "6.9 s in";
    EXPECT_FALSE(Panel("RestartPanel")->activeSelf());
    Run(0.2f);
  }
  EXPECT_FALSE(Panel("RevivePanel")->activeSelf());
  EXPECT_TRUE(Panel("RestartPanel")->activeSelf());
  EXPECT_TRUE(Panel("MainPanel")->activeSelf()) << "the HUD stays under the restart panel";
  EXPECT_TRUE(Ad(MoPubAdUnit::InterstitialAdUnits)->isVisible) << "the skip's interstitial is asked for, not withdrawn";
  EXPECT_FALSE(Ad(MoPubAdUnit::RewardedVideoAdUnits)->isVisible);
}

INSTANTIATE_TEST_SUITE_P(Ways, ReviveTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "TapSkip" : "NoInput"; });

TEST_F(HudTest, ReviveButtonPulsesAndAsksForTheVideoWithTheReviveReward) {
  StartScene(2);
  LoadAllAds();
  StartRun();
  gc->Fail();
  Frames(1);
  auto* revive = PanelComponent<RevivePanel>("RevivePanel");
  Transform* button = revive->btn_Revive->transform();
  Run(0.5f);
  EXPECT_NEAR(button->localScale().x, 1.1f, 0.01f);
  Run(0.5f);
  EXPECT_NEAR(button->localScale().x, 1.0f, 0.01f);

  Tap(revive->btn_Revive.get());
  EXPECT_EQ(Ad(MoPubAdUnit::RewardedVideoAdUnits)->state, AdState::Show);
  EXPECT_EQ(GameAd::ins->rewardType, "REWARD_REVIVE");
}

// At the top of its pulse the revive button still sits inside the
// countdown ring's hole: it never eats into the time left.
TEST_F(HudTest, TheRevivePulseStaysInsideTheCountdownRing) {
  constexpr float kRingHole = 0.69f;  // the "ring" sprite's hole, against its size
  StartScene(2);
  LoadAllAds();
  StartRun();
  gc->Fail();
  Frames(1);
  auto* revive = PanelComponent<RevivePanel>("RevivePanel");
  const Rect ring = revive->img_CountDown->GetComponent<RectTransform>()->screenRect();
  const float rest = revive->btn_Revive->GetComponent<RectTransform>()->screenRect().width;
  float widest = 0.0f;
  for (int frame = 0; frame < 70; ++frame) {
    widest = std::max(widest, revive->btn_Revive->GetComponent<RectTransform>()->screenRect().width);
    Frames(1);
  }
  EXPECT_GT(widest, rest * 1.05f) << "it pulsed";
  EXPECT_LE(widest * 0.5f, ring.width * 0.5f * kRingHole) << "the button covers the ring";
}

struct AgainCase {
  const char* name;
  bool fromPause;  // home on the pause panel, else restart after a fall
};

class LevelAgainTest : public HudTest, public ::testing::WithParamInterface<AgainCase> {};

// Home and restart begin the same level again from its start screen, with the
// special state ended, the game running and the coins kept.
TEST_P(LevelAgainTest, SameLevelBeginsAgain) {
  StartScene(4, 50);
  StartRun();
  for (int i = 0; i < 8; ++i) gc->AddEnergy();
  Run(1.0f);
  PlayerData::GetInstance()->SetCoin(53);  // picked up before leaving
  if (GetParam().fromPause) {
    Tap(hud->btn_Pause.get());
    Tap(PanelComponent<PausePanel>("PausePanel")->btn_Home.get());
  } else {
    gc->Fail();
    Frames(1);
    Tap(PanelComponent<RestartPanel>("RestartPanel")->btn_Restart.get());
  }
  PlayerData* data = PlayerData::GetInstance();
  EXPECT_EQ(data->CurLevel, 4);
  EXPECT_FALSE(data->IsSpecialState);
  EXPECT_EQ(data->Coin(), 53);
  EXPECT_EQ(Time::timeScale, 1.0f);
  for (const char* gone : {"PausePanel", "RestartPanel", "MainPanel"}) EXPECT_FALSE(Panel(gone)->activeSelf()) << gone;
  EXPECT_TRUE(Panel("StartPanel")->activeSelf());
  EXPECT_FALSE(Ad(MoPubAdUnit::InterstitialAdUnits)->isVisible) << "the hidden HUD withdrew the pause's interstitial";

  StartRun();
  Run(0.2f);
  EXPECT_EQ(hud->text_Level->text(), "Level 4");
  EXPECT_FLOAT_EQ(EnergyFill(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Ways, LevelAgainTest,
                         ::testing::Values(AgainCase{"HomeFromPause", true}, AgainCase{"RestartAfterFall", false}),
                         [](const auto& info) { return std::string(info.param.name); });

class HomeDuringHopTest : public HudTest, public ::testing::WithParamInterface<float> {};

// Pause and home while the start hop runs: the new level waits on its start
// screen, its run goes live only after its own tap and hop.
TEST_P(HomeDuringHopTest, TheLeftRunNeverGoesLive) {
  StartScene(3);
  Transform* tapArea = Panel("StartPanel")->transform()->Find("TapArea");
  TapAt(tapArea->gameObject()->GetComponent<RectTransform>());
  ASSERT_FALSE(gc->hasStart);
  Run(GetParam());
  ASSERT_FALSE(gc->hasStart) << "still hopping";
  hud = MainPanel::Instance.get();
  Tap(hud->btn_Pause.get());
  Tap(PanelComponent<PausePanel>("PausePanel")->btn_Home.get());
  ASSERT_TRUE(Panel("StartPanel")->activeSelf());
  Run(1.0f);
  EXPECT_FALSE(gc->hasStart);
  EXPECT_FALSE(gc->canControl);
  EXPECT_TRUE(Panel("StartPanel")->activeSelf());

  TapAt(tapArea->gameObject()->GetComponent<RectTransform>());
  Run(0.6f);
  EXPECT_FALSE(gc->hasStart) << "its own hop";
  Run(0.15f);
  EXPECT_TRUE(gc->hasStart);
}

INSTANTIATE_TEST_SUITE_P(Moments, HomeDuringHopTest, ::testing::Values(0.05f, 0.35f, 0.6f), [](const auto& info) {
  return "At" + std::to_string(static_cast<int>(info.param * 100)) + "cs";
});

TEST_F(HudTest, VibrationSwitchShowsExactlyOneButtonAndTheLowerAreaStartsTheRun) {
  StartScene(2);
  auto* start = PanelComponent<StartPanel>("StartPanel");
  GameObject* on = start->btn_Vibrate->gameObject();
  GameObject* off = start->btn_NotVibrate->gameObject();
  for (int tap = 0; tap < 4; ++tap) {
    SCOPED_TRACE("after " + std::to_string(tap) + " taps");
    const bool vibrate = tap % 2 == 0;
    ASSERT_EQ(VibrateManager::isVibrate, vibrate);
    ASSERT_NE(on->activeSelf(), off->activeSelf());
    ASSERT_EQ(on->activeSelf(), vibrate);
    Tap(vibrate ? start->btn_Vibrate.get() : start->btn_NotVibrate.get());
  }
  EXPECT_TRUE(VibrateManager::isVibrate);

  EXPECT_FALSE(gc->canControl);
  StartRun();
  EXPECT_FALSE(Panel("StartPanel")->activeSelf());
  EXPECT_TRUE(gc->canControl);
}

TEST_F(HudTest, CustomizeOpensTheShopOverTheWaitingStartScreen) {
  StartScene(2);
  Tap(PanelComponent<StartPanel>("StartPanel")->btn_Customize.get());
  EXPECT_TRUE(Panel("SkinPanel")->activeSelf());
  EXPECT_TRUE(Panel("StartPanel")->activeSelf());
  EXPECT_FALSE(Panel("MainPanel")->activeSelf()) << "the customize button is not part of the start tap";
}

}  // namespace

namespace {

// An interstitial asked for by a pause or by a skip that has not come by the
// time that moment is over is withdrawn: answered later, it never opens over
// the run that follows.
enum class Asker { Pause, SkipThenRestart };

class WithdrawnAdTest : public HudTest, public ::testing::WithParamInterface<Asker> {};

TEST_P(WithdrawnAdTest, AnInterstitialAnsweredAfterItsMomentNeverShowsOverTheRun) {
  StartScene(2);
  LoadAllAdsButTheInterstitial();
  AdElement* interstitial = Ad(MoPubAdUnit::InterstitialAdUnits);
  ASSERT_EQ(interstitial->state, AdState::Loading);
  StartRun();
  if (GetParam() == Asker::Pause) {
    Tap(hud->btn_Pause.get());
    ASSERT_TRUE(Shown("PausePanel"));
    ASSERT_TRUE(interstitial->isVisible) << "the pause asks for an interstitial";
    Run(1.0f);
    Tap(PanelComponent<PausePanel>("PausePanel")->btn_Resume.get());
  } else {
    gc->Fail();  // a video is ready: the revive offer
    Run(2.1f);
    Tap(PanelComponent<RevivePanel>("RevivePanel")->btn_Skip.get());
    ASSERT_TRUE(Shown("RestartPanel"));
    ASSERT_TRUE(interstitial->isVisible) << "the skip asks for an interstitial";
    Tap(PanelComponent<RestartPanel>("RestartPanel")->btn_Restart.get());
    StartRun();
  }
  ASSERT_TRUE(Shown("MainPanel"));
  EXPECT_EQ(Time::timeScale, 1.0f);
  EXPECT_FALSE(interstitial->isVisible) << "the wish outlived its moment";

  Net().AdvanceTime(1.0);  // the interstitial loads during the run
  Frames(1);
  Run(1.5f);
  EXPECT_EQ(interstitial->state, AdState::Loaded);
  EXPECT_FALSE(Net().FullScreenShown()) << "an ad opened over the run";
  EXPECT_FALSE(Engine::Instance().suspended());
}

INSTANTIATE_TEST_SUITE_P(Askers, WithdrawnAdTest, ::testing::Values(Asker::Pause, Asker::SkipThenRestart),
                         [](const auto& info) { return info.param == Asker::Pause ? "Pause" : "SkipThenRestart"; });

}  // namespace
