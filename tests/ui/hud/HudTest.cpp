// The level HUD and the coin counter.
#include "HudFixture.h"

#include "engine/math/Mathf.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/Const.h"
#include "sdk/ads/AdOverlay.h"
#include "world/Player.h"
#include "world/PlayerCtrl.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"

#include <functional>
#include <vector>

using namespace engine;

namespace {

struct HeaderCase {
  int level;
  bool reward;
};

class HeaderTest : public HudTest, public ::testing::WithParamInterface<HeaderCase> {};

// A reward level shows only its ribbon and leaves both bars as they were; a
// normal level shows the bars and resets them.
TEST_P(HeaderTest, HeaderFollowsTheLevelKind) {
  const HeaderCase c = GetParam();
  StartScene(c.level);
  auto* main = PanelComponent<MainPanel>("MainPanel");
  main->img_EnergyFill->SetFillAmount(0.5f);
  main->img_LevelProgressFill->SetFillAmount(0.4f);
  StartRun();
  Run(0.3f);
  EXPECT_EQ(hud->text_Level->text(), "Level " + std::to_string(c.level));
  EXPECT_EQ(hud->rewardLevel->activeSelf(), c.reward);
  EXPECT_EQ(hud->commonLevel->activeSelf(), !c.reward);
  EXPECT_FLOAT_EQ(hud->img_LevelProgressFill->fillAmount(), c.reward ? 0.4f : 0.0f);
  EXPECT_FLOAT_EQ(EnergyFill(), c.reward ? 0.5f : 0.0f);
  if (!c.reward) {
    EXPECT_TRUE(hud->img_EnergyFill->gameObject()->activeInHierarchy());
  }
  // At the finish the screens' cards carry their own titles: the ribbon goes.
  gc->LevelFinish();
  Frames(1);
  EXPECT_FALSE(hud->rewardLevel->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Levels, HeaderTest, ::testing::Values(HeaderCase{6, true}, HeaderCase{7, false}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

TEST_F(HudTest, EnergyBarTweensToEachStepAndBackToEmptyOnAHit) {
  StartScene(2);
  StartRun();
  for (int i = 0; i < 3; ++i) gc->AddEnergy();  // three clean wall passes
  Frames(1);
  EXPECT_GT(EnergyFill(), 0.0f);
  EXPECT_LT(EnergyFill(), 0.375f) << "the step is tweened, not jumped to";
  Run(0.15f);
  EXPECT_FLOAT_EQ(EnergyFill(), 0.375f);
  EXPECT_TRUE(hud->energySteps->activeInHierarchy()) << "the eight steps show while filling";

  // What the runner does when the body hits a wall.
  PlayerData::GetInstance()->Energy = 0;
  hud->ChangeEnergy();
  Frames(1);
  EXPECT_GT(EnergyFill(), 0.0f);
  Run(0.15f);
  EXPECT_FLOAT_EQ(EnergyFill(), 0.0f);
}

TEST_F(HudTest, FullBarDrainsOverEightSecondsOfGameTimeThenEndsTheSpecialState) {
  StartScene(3);
  StartRun();
  PlayerData* data = PlayerData::GetInstance();
  for (int i = 0; i < 8; ++i) gc->AddEnergy();
  ASSERT_TRUE(data->IsSpecialState);
  EXPECT_FLOAT_EQ(EnergyFill(), 1.0f);
  EXPECT_EQ(data->Energy, 0);

  Run(4.0f);
  EXPECT_NEAR(EnergyFill(), 0.5f, 0.01f) << "a linear drain, not the eighth step's tween";
  EXPECT_TRUE(hud->energyGlow->gameObject()->activeInHierarchy()) << "the bar glows while draining";
  EXPECT_FALSE(hud->energySteps->activeInHierarchy());
  Run(3.9f);
  EXPECT_TRUE(data->IsSpecialState);
  EXPECT_GT(EnergyFill(), 0.0f);
  Run(0.15f);
  EXPECT_FALSE(data->IsSpecialState);
  EXPECT_FLOAT_EQ(EnergyFill(), 0.0f);
  Frames(1);
  EXPECT_FALSE(hud->energyGlow->gameObject()->activeInHierarchy());
  EXPECT_TRUE(hud->energySteps->activeInHierarchy());
}

// The pause button and resume, by tap and by the back key (Esc): the drain
// stands still while paused and goes on from where it stood.
class PauseTest : public HudTest, public ::testing::WithParamInterface<bool> {};

TEST_P(PauseTest, PauseFreezesTheDrainAndResumeLeavesItUnchanged) {
  const bool backKey = GetParam();
  StartScene(4);
  StartRun();
  for (int i = 0; i < 8; ++i) gc->AddEnergy();
  Run(2.0f);
  auto* pause = PanelComponent<PausePanel>("PausePanel");
  if (backKey) {
    BackKey();
  } else {
    Tap(hud->btn_Pause.get());
  }
  ASSERT_TRUE(Panel("PausePanel")->activeSelf());
  EXPECT_EQ(Time::timeScale, 0.0f);
  EXPECT_TRUE(Ad(MoPubAdUnit::InterstitialAdUnits)->isVisible) << "an interstitial is wished for";
  const float held = EnergyFill();

  Run(3.0f);
  EXPECT_EQ(EnergyFill(), held);
  EXPECT_TRUE(PlayerData::GetInstance()->IsSpecialState);
  if (backKey) {
    BackKey();
  } else {
    Tap(pause->btn_Resume.get());
  }
  EXPECT_FALSE(Panel("PausePanel")->activeSelf());
  EXPECT_EQ(Time::timeScale, 1.0f);
  EXPECT_NEAR(EnergyFill(), held, 0.125f * 2.0f * kFrame);

  // Six more seconds of game time end the eight.
  Run(5.9f);
  EXPECT_TRUE(PlayerData::GetInstance()->IsSpecialState);
  Run(0.2f);
  EXPECT_FALSE(PlayerData::GetInstance()->IsSpecialState);
}

INSTANTIATE_TEST_SUITE_P(Ways, PauseTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "BackKey" : "Taps"; });

TEST_F(HudTest, BackKeyDoesNothingWhileAPanelCoversTheHud) {
  StartScene(2);
  StartRun();
  gc->Fail();  // nothing loaded: the restart panel covers the HUD
  Frames(1);
  ASSERT_TRUE(Panel("RestartPanel")->activeSelf());
  BackKey();
  EXPECT_FALSE(Panel("PausePanel")->activeSelf());
  EXPECT_EQ(Time::timeScale, 1.0f);
}

TEST_F(HudTest, CoinCounterStartsLateAndRunsForOneSecond) {
  StartScene(2, 120);
  Run(2.0f);
  ASSERT_EQ(CoinText(), "120") << "the counter counts up to the saved balance when first shown";

  PlayerData::GetInstance()->SetCoin(220);
  Run(0.65f);
  EXPECT_EQ(CoinText(), "120");
  Run(0.15f);
  int shown = std::stoi(CoinText());
  EXPECT_GT(shown, 120);
  EXPECT_LT(shown, 220);
  Run(0.7f);
  EXPECT_LT(std::stoi(CoinText()), 220) << "still counting 1.5 s after the change";
  Run(0.25f);
  EXPECT_EQ(CoinText(), "220");
}

struct OverlapCase {
  const char* name;
  int first, second;
  float gap;  // seconds between the two changes
};

class CoinOverlapTest : public HudTest, public ::testing::WithParamInterface<OverlapCase> {};

// Two counters run at once; the one started last ends last, on its balance,
// whether it counts up or down.
TEST_P(CoinOverlapTest, LastBalanceStaysOnScreen) {
  const OverlapCase c = GetParam();
  StartScene(2, 120);
  Run(2.0f);
  PlayerData* data = PlayerData::GetInstance();
  data->SetCoin(c.first);
  Run(c.gap);
  data->SetCoin(c.second);
  Run(1.6f);
  EXPECT_NE(CoinText(), std::to_string(c.second)) << "the second counter is still running";
  Run(0.3f);
  EXPECT_EQ(CoinText(), std::to_string(c.second));
  Run(1.0f);
  EXPECT_EQ(CoinText(), std::to_string(c.second));
}

INSTANTIATE_TEST_SUITE_P(Cases, CoinOverlapTest,
                         ::testing::Values(OverlapCase{"TwoPayOuts", 155, 190, 0.2f},
                                           OverlapCase{"PurchaseWhileCounting", 620, 120, 0.9f}),
                         [](const auto& info) { return std::string(info.param.name); });

struct BannerPointerCase {
  const char* name;
  bool fromBanner, toBanner;  // where the pointer goes down and up
  bool click, shaped;
};

class BannerPointerTest : public HudTest, public ::testing::WithParamInterface<BannerPointerCase> {};

// The banner takes what begins on it: a tap there is a click and nothing
// else, a drag from it shapes nothing. A drag that begins on the game is the
// game's, and ending it on the banner clicks nothing.
TEST_P(BannerPointerTest, WhatBeginsOnTheBannerIsTheBanners) {
  const BannerPointerCase& c = GetParam();
  StartScene(2);
  LoadAllAds();
  StartRun();
  const auto banners = sdk::AdOverlay::Current().banners;
  ASSERT_EQ(banners.size(), 1u);
  const Vector2 onBanner = banners[0].rect.center();
  const Vector2 onGame = onBanner + Vector2(0.0f, 600.0f);
  int clicks = 0;
  AdElement* banner = Ad(MoPubAdUnit::BannerAdUnits);
  const int listener = banner->EventImpression.Add([&](AdElement*) { ++clicks; });
  gc->hasStart = true;
  gc->canControl = true;
  Player* body = gc->playerCtrl->curPlayer.get();
  body->canMove = false;
  Run(0.5f);
  const int impressions = clicks;

  const Vector2 from = c.fromBanner ? onBanner : onGame;
  const Vector2 to = c.toBanner ? onBanner : onGame + Vector2(0.0f, 120.0f);
  float furthest = 0.0f;
  auto watch = [&] {
    Frames(1);
    furthest = Mathf::Max(furthest, Mathf::Abs(body->transform()->localScale().y - 1.0f));
  };
  Input::InjectPointerDown(from);
  watch();
  for (int i = 1; i <= 6; ++i) {
    Input::InjectPointerMove(Vector2::Lerp(from, to, static_cast<float>(i) / 6.0f));
    watch();
  }
  Input::InjectPointerUp(to);
  for (int i = 0; i < 20; ++i) watch();
  sdk::LocalAdNetwork::Instance().AdvanceTime(0.0);
  Frames(2);
  banner->EventImpression.Remove(listener);
  EXPECT_EQ(clicks - impressions, c.click ? 1 : 0);
  if (c.shaped) EXPECT_GT(furthest, 0.2f);
  else EXPECT_LT(furthest, 1e-3f) << "the body never changed shape";
}

INSTANTIATE_TEST_SUITE_P(Cases, BannerPointerTest,
                         ::testing::Values(BannerPointerCase{"TapOnTheBanner", true, true, true, false},
                                           BannerPointerCase{"DragFromTheBanner", true, false, false, false},
                                           BannerPointerCase{"DragOntoTheBanner", false, true, false, true},
                                           BannerPointerCase{"DragOnTheGame", false, false, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct QuickChangesCase {
  const char* name;
  int start;
  std::vector<int> steps;  // balance changes, one direction
  float gap;               // seconds between them
};

class CoinQuickChangesTest : public HudTest, public ::testing::WithParamInterface<QuickChangesCase> {};

// Balance changes coming faster than the counter counts: the number shown
// only ever moves toward the balance, never back, and ends on it.
TEST_P(CoinQuickChangesTest, TheCounterNeverRunsBackwards) {
  const QuickChangesCase& c = GetParam();
  StartScene(2, c.start);
  Run(2.0f);
  ASSERT_EQ(CoinText(), std::to_string(c.start));
  PlayerData* data = PlayerData::GetInstance();
  const bool up = c.steps.front() > 0;
  int shown = c.start;
  auto watch = [&](float seconds) {
    for (int i = 0; i < static_cast<int>(std::lround(seconds / kFrame)); ++i) {
      Frames(1);
      const int now = std::stoi(CoinText());
      if (up) EXPECT_GE(now, shown) << "ran back from " << shown << " to " << now;
      else EXPECT_LE(now, shown) << "ran back from " << shown << " to " << now;
      shown = now;
    }
  };
  for (int step : c.steps) {
    data->SetCoin(data->Coin() + step);
    watch(c.gap);
  }
  watch(2.0f);
  EXPECT_EQ(CoinText(), std::to_string(data->Coin()));
}

INSTANTIATE_TEST_SUITE_P(Cases, CoinQuickChangesTest,
                         ::testing::Values(QuickChangesCase{"CoinRow", 0, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 0.12f},
                                           QuickChangesCase{"SpacedCoins", 40, {1, 1, 1, 1, 1}, 0.3f},
                                           QuickChangesCase{"PayOutThenCoins", 10, {175, 1, 1, 1}, 0.2f},
                                           QuickChangesCase{"TwoPurchases", 2000, {-500, -1000}, 0.9f}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// A new player is shown how to play while the run is live, until three walls
// were passed with a shaped body; a finger on the screen hides the hint. The
// start screen names the level.
TEST_F(HudTest, TheDragHintShowsUntilThreeShapedWallsAndTheStartScreenNamesTheLevel) {
  for (int level : {1, 7}) {
    SCOPED_TRACE(level);
    PlayerPrefs::DeleteKey(Const::DRAG_HINT_WALLS);  // a save from before the hint
    StartScene(level);
    EXPECT_EQ(PanelComponent<StartPanel>("StartPanel")->text_Level->text(), "LEVEL " + std::to_string(level));
    StartRun();
    GameObject* hint = hud->dragHint.get();
    ASSERT_NE(hint, nullptr);
    EXPECT_FALSE(hint->activeSelf()) << "not before the run is live";
    gc->hasStart = true;
    Frames(1);
    EXPECT_TRUE(hint->activeSelf());
    const Vector2 at(540.0f, 700.0f);
    Input::InjectPointerDown(at);
    Frames(1);
    EXPECT_FALSE(hint->activeSelf()) << "a finger is down";
    Input::InjectPointerUp(at);
    Frames(1);
    EXPECT_TRUE(hint->activeSelf());
    for (int wall = 0; wall < 3; ++wall) PlayerData::GetInstance()->NoteShapedWall();
    Frames(1);
    EXPECT_FALSE(hint->activeSelf()) << "learnt";
    TearDown();
    SetUp();
  }
}

namespace {

struct HintShapeCase {
  const char* name;
  float drag;  // screen pixels, up (positive) or down, before the finger lifts
};

class DragHintPlaceTest : public HudTest, public ::testing::WithParamInterface<HintShapeCase> {
 protected:
  // Where the body is drawn on the screen now, in screen pixels.
  static Rect BodyOnScreen(Player* body) {
    Camera* camera = Camera::main();
    Rect seen;
    bool any = false;
    for (MeshRenderer* r : body->gameObject()->GetComponentsInChildren<MeshRenderer>(false)) {
      const Bounds b = r->bounds();
      for (int corner = 0; corner < 8; ++corner) {
        const Vector3 p(corner & 1 ? b.max().x : b.min().x, corner & 2 ? b.max().y : b.min().y,
                        corner & 4 ? b.max().z : b.min().z);
        const Vector3 s = camera->WorldToScreenPoint(p);
        seen = any ? Rect::MinMaxRect(Mathf::Min(seen.xMin(), s.x), Mathf::Min(seen.yMin(), s.y),
                                      Mathf::Max(seen.xMax(), s.x), Mathf::Max(seen.yMax(), s.y))
                   : Rect(s.x, s.y, 0.0f, 0.0f);
        any = true;
      }
    }
    EXPECT_TRUE(any) << "the body draws nothing";
    return seen;
  }
  // Frames for `seconds`; counts those in which the shown hint covers the body.
  int Watch(Player* body, float seconds) {
    GameObject* hint = MainPanel::Instance->dragHint.get();
    int covered = 0;
    for (float t = 0.0f; t < seconds; t += kFrame) {
      Frames(1);
      // A body dropping through a gap sinks out of the track's view: only a body on the track counts.
      if (!hint->activeInHierarchy() || body->transform()->position().y < -0.05f) continue;
      ++shown;
      const Rect place = hint->GetComponent<RectTransform>()->screenRect();
      const Rect seen = BodyOnScreen(body);
      if (place.Overlaps(seen)) {
        if (covered++ == 0) {
          ADD_FAILURE() << "the hint at " << place.x << "," << place.y << " " << place.width << "x" << place.height
                        << " covers the body at " << seen.x << "," << seen.y << " " << seen.width << "x" << seen.height;
        }
      }
    }
    return covered;
  }
  int shown = 0;  // frames in which the hint was up
};

// The drag hint shows beside the running body, from the run's first moment
// while the camera swings in behind it, through the knocks of walls, and
// whatever shape the last drag left it in: it never covers the body.
TEST_P(DragHintPlaceTest, TheHintLeavesTheBodyInSight) {
  const HintShapeCase& c = GetParam();
  PlayerPrefs::DeleteKey(Const::DRAG_HINT_WALLS);
  StartScene(1);
  TapAt(Panel("StartPanel")->transform()->Find("TapArea")->gameObject()->GetComponent<RectTransform>());
  Player* body = gc->playerCtrl->curPlayer.get();
  for (int frame = 0; frame < 600 && !gc->hasStart; ++frame) Frames(1);
  ASSERT_TRUE(gc->hasStart);
  int covered = Watch(body, 2.0f);
  if (c.drag != 0.0f) {
    const Vector2 from(540.0f, 900.0f);
    Input::InjectPointerDown(from);
    Frames(1);
    for (int i = 1; i <= 8; ++i) {
      Input::InjectPointerMove(from + Vector2(0.0f, c.drag * static_cast<float>(i) / 8.0f));
      Frames(1);
    }
    Input::InjectPointerUp(from + Vector2(0.0f, c.drag));
    Frames(1);
    EXPECT_GT(Mathf::Abs(body->transform()->localScale().y - 1.0f), 0.2f) << "shaped";
    covered += Watch(body, 1.0f);
  }
  EXPECT_GT(shown, 60) << "the hint was up";
  EXPECT_EQ(covered, 0) << "frames with the body under the hint";
}

INSTANTIATE_TEST_SUITE_P(Shapes, DragHintPlaceTest,
                         ::testing::Values(HintShapeCase{"AsItStarts", 0.0f}, HintShapeCase{"Tall", 300.0f},
                                           HintShapeCase{"Flat", -300.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
