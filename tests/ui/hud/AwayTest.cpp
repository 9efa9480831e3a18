// The window or page away for a while (a phone's other app, a locked screen,
// a desktop window without focus) and back: game time stands still meanwhile,
// and a live run waits on the pause panel for the player, with no ad.
#include "HudFixture.h"

#include "world/Player.h"
#include "world/PlayerCtrl.h"

#include <string>

using namespace engine;

namespace {

enum class Moment { Running, StartHop, ReviveOffer, StartScreen, PausedByPlayer };

struct AwayCase {
  const char* name;
  Moment moment;
  bool framesWhileAway;  // a desktop window draws on; a hidden page gets none
  bool waitsPaused;      // on the pause panel after the return
};

class AwayTest : public HudTest, public ::testing::WithParamInterface<AwayCase> {
 protected:
  Player* Body() const { return gc->playerCtrl->curPlayer.get(); }
  float Energy() const { return hud != nullptr ? EnergyFill() : -1.0f; }  // no HUD yet on the start screen
  float ReviveFill() const { return PanelComponent<RevivePanel>("RevivePanel")->img_CountDown->fillAmount(); }
  static void Away(bool frames) {
    Engine::Instance().SetApplicationPaused(true);
    if (frames) Run(1.0f);
    Engine::Instance().SetApplicationPaused(false);
  }
};

TEST_P(AwayTest, GameTimeStandsStillAndALiveRunWaitsForThePlayer) {
  const AwayCase& c = GetParam();
  StartScene(2);
  LoadAllAds();  // an interstitial wish would show at once
  switch (c.moment) {
    case Moment::Running:
    case Moment::PausedByPlayer:
    case Moment::ReviveOffer:
      StartRun();
      Run(1.0f);  // the start hop has turned the body to the track
      gc->hasStart = true;
      for (int i = 0; i < 8; ++i) gc->AddEnergy();  // the special state drains the bar
      Run(0.5f);
      if (c.moment == Moment::PausedByPlayer) Tap(hud->btn_Pause.get());
      if (c.moment == Moment::ReviveOffer) {
        gc->Fail();
        Run(1.0f);
        ASSERT_TRUE(Shown("RevivePanel"));
      }
      break;
    case Moment::StartHop:
      TapAt(Panel("StartPanel")->transform()->Find("TapArea")->gameObject()->GetComponent<RectTransform>());
      hud = MainPanel::Instance.get();
      ASSERT_TRUE(gc->IsRunUnderWay());
      ASSERT_FALSE(gc->hasStart);
      break;
    case Moment::StartScreen: break;
  }
  const bool shownBefore = Net().FullScreenShown();
  const Vector3 at = Body()->transform()->position();
  const float energy = Energy(), revive = ReviveFill();
  const bool special = PlayerData::GetInstance()->IsSpecialState;

  Away(c.framesWhileAway);
  EXPECT_TRUE(Approximately(Body()->transform()->position(), at, 1e-4f)) << "the body ran while away";
  EXPECT_EQ(Energy(), energy);
  EXPECT_EQ(PlayerData::GetInstance()->IsSpecialState, special);
  if (c.moment == Moment::ReviveOffer) {
    EXPECT_EQ(ReviveFill(), revive) << "the countdown ran while away";
  }

  EXPECT_EQ(Shown("PausePanel"), c.waitsPaused);
  if (c.waitsPaused) {
    EXPECT_EQ(Time::timeScale, 0.0f);
    // Nobody pressed pause: no interstitial comes with it.
    if (c.moment != Moment::PausedByPlayer) {
      EXPECT_FALSE(Ad(MoPubAdUnit::InterstitialAdUnits)->isVisible);
      EXPECT_EQ(Ad(MoPubAdUnit::InterstitialAdUnits)->state, AdState::Loaded);
      EXPECT_FALSE(Net().FullScreenShown());
    }
    Run(1.0f);
    EXPECT_TRUE(Approximately(Body()->transform()->position(), at, 1e-4f)) << "the run went on by itself";
    EXPECT_EQ(Energy(), energy);
    if (c.moment == Moment::StartHop) {
      EXPECT_FALSE(gc->hasStart) << "the hop went on by itself";
    }
    if (Net().FullScreenShown()) {
      Net().AdvanceTime(10.0);  // the player's own pause brought its interstitial; it closes
      Frames(2);
    }
    Tap(PanelComponent<PausePanel>("PausePanel")->btn_Resume.get());
    EXPECT_EQ(Time::timeScale, 1.0f);
    Run(1.0f);
    if (c.moment == Moment::StartHop) {
      EXPECT_TRUE(gc->hasStart) << "the run goes on once the player chose";
    }
    if (c.moment == Moment::Running || c.moment == Moment::PausedByPlayer) {
      EXPECT_LT(Energy(), energy) << "the special state drains again";
    }
  } else {
    EXPECT_EQ(Time::timeScale, 1.0f);
    EXPECT_EQ(Net().FullScreenShown(), shownBefore);
    if (c.moment == Moment::ReviveOffer) {
      Run(1.0f);
      EXPECT_LT(ReviveFill(), revive) << "the offer counts down again";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, AwayTest,
                         ::testing::Values(AwayCase{"RunningWindowWithFrames", Moment::Running, true, true},
                                           AwayCase{"RunningPageWithoutFrames", Moment::Running, false, true},
                                           AwayCase{"StartHop", Moment::StartHop, true, true},
                                           AwayCase{"AlreadyPausedByThePlayer", Moment::PausedByPlayer, true, true},
                                           AwayCase{"ReviveOffer", Moment::ReviveOffer, true, false},
                                           AwayCase{"StartScreen", Moment::StartScreen, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The finger that held a shape is let go as the page goes away (the web
// shell does so); the body keeps that shape while the run waits, and eases
// back only once the player has chosen to go on.
TEST_F(HudTest, TheHeldShapeStaysWhileTheRunWaits) {
  StartScene(2);
  StartRun();
  Run(1.0f);
  gc->hasStart = true;
  Transform* body = gc->playerCtrl->curPlayer->transform();
  Input::InjectPointerDown(Vector2(300.0f, 700.0f));
  Frames(1);
  Input::InjectPointerMove(Vector2(300.0f, 900.0f));
  Frames(1);
  const float held = body->localScale().y;
  ASSERT_GT(held, 1.2f);
  Engine::Instance().SetApplicationPaused(true);
  Input::InjectPointerUp(Vector2(300.0f, 900.0f));
  Engine::Instance().SetApplicationPaused(false);
  Run(1.0f);
  ASSERT_TRUE(Shown("PausePanel"));
  EXPECT_FLOAT_EQ(body->localScale().y, held) << "the shape was dropped while the run waited";
  // A finger's tap on resume: down, and up a frame later.
  const Vector2 resume = EventSystem::ScreenPositionOf(
      PanelComponent<PausePanel>("PausePanel")->btn_Resume->GetComponent<RectTransform>());
  Input::InjectPointerDown(resume);
  Frames(1);
  Input::InjectPointerUp(resume);
  Frames(1);
  ASSERT_FALSE(Shown("PausePanel"));
  Run(0.5f);
  EXPECT_NEAR(body->localScale().y, 1.0f, 1e-3f) << "back to neutral once the run goes on";
}

// A turned phone or a lost and restored picture comes to the game as an
// interruption without a pause of its own: the live run waits all the same.
TEST_F(HudTest, AnInterruptionAloneLeavesALiveRunWaiting) {
  StartScene(2);
  StartRun();
  Run(1.0f);
  gc->hasStart = true;
  Engine::Instance().Interrupt();
  EXPECT_TRUE(Shown("PausePanel"));
  EXPECT_EQ(Time::timeScale, 0.0f);
  EXPECT_FALSE(Ad(MoPubAdUnit::InterstitialAdUnits)->isVisible);
}

}  // namespace
