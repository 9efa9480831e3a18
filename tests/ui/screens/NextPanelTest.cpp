// The level-complete and reward-level finish screens.
#include "ScreensFixture.h"

#include "engine/render/Material.h"
#include "engine/ui/CanvasGroup.h"
#include "world/ChaseItem.h"
#include "world/ChaseItemManager.h"

#include <filesystem>
#include <map>
#include <string>

using namespace engine;

namespace {

struct BonusCase {
  const char* name;
  int collected;  // characters of the set caught
  bool fivefold;
  int paid;
  int flights;  // one flying coin per five
};

class BonusTest : public ScreensTest, public ::testing::WithParamInterface<BonusCase> {};

// The bonus is 35, or 100 for a full set; five times over through a watched
// video. Coins fly from the claim button and the next level follows 1.5 s later.
TEST_P(BonusTest, PaysTheBonusAndFliesOneCoinPerFive) {
  const BonusCase& c = GetParam();
  StartScene(2, 40);
  PlayerData::GetInstance()->SetCurChaseItemIndex(c.collected);
  if (c.fivefold) LoadAllAds();
  const int starts = LevelStarts();
  FinishLevel("NextPanel");
  auto* next = PanelComponent<NextPanel>("NextPanel");
  EXPECT_EQ(next->text_CurLevelCoin->text(), std::to_string(c.paid / (c.fivefold ? 5 : 1)));
  EXPECT_EQ(Visible(next->btn_Claim.get()), !c.fivefold);
  EXPECT_EQ(Visible(next->btn_ClaimQuintuple.get()), c.fivefold);

  if (c.fivefold) {
    Tap(next->btn_ClaimQuintuple.get());
    EXPECT_EQ(GameAd::ins->rewardType, "REWARD_GETQUITUPLECOIN");
    EXPECT_EQ(Coins(), 40) << "nothing paid before the video pays";
    WatchVideo();
  } else {
    Tap(next->btn_Claim.get());
  }
  EXPECT_EQ(Coins(), 40 + c.paid);
  EXPECT_EQ(FlyingCoins(), c.flights);

  Run(1.4f);
  EXPECT_TRUE(Shown("NextPanel"));
  Run(0.2f);
  EXPECT_FALSE(Shown("NextPanel"));
  EXPECT_TRUE(Shown("StartPanel"));
  EXPECT_EQ(LevelStarts(), starts + 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, BonusTest,
                         ::testing::Values(BonusCase{"NoneCaught", 0, false, 35, 7},
                                           BonusCase{"TwoCaughtFivefold", 2, true, 175, 35},
                                           BonusCase{"SetComplete", 3, false, 100, 20},
                                           BonusCase{"SetCompleteFivefold", 3, true, 500, 100}),
                         [](const auto& info) { return std::string(info.param.name); });

class DiamondsTest : public ScreensTest, public ::testing::WithParamInterface<int> {};

// Fewer than three diamonds lead to the next level; three or more to the
// prize machine, and no level begins until the machine is left.
TEST_P(DiamondsTest, ThreeOrMoreOpenThePrizeMachine) {
  const int held = GetParam();
  StartScene(2);
  PlayerData::GetInstance()->DiamondNum = held;
  const int starts = LevelStarts();
  FinishLevel("NextPanel");
  auto* next = PanelComponent<NextPanel>("NextPanel");
  int icons = 0;
  for (int i = 0; i < next->trans_Diamonds->childCount(); ++i) {
    icons += next->trans_Diamonds->GetChild(i)->GetChild(0)->gameObject()->activeSelf();
  }
  EXPECT_EQ(icons, held);
  Tap(next->btn_Claim.get());
  Run(1.6f);
  EXPECT_FALSE(Shown("NextPanel"));
  const bool machine = held >= 3;
  EXPECT_EQ(Shown("PrizeMachinePanel"), machine);
  EXPECT_EQ(Shown("StartPanel"), !machine);
  EXPECT_EQ(LevelStarts(), starts + (machine ? 0 : 1));
}

INSTANTIATE_TEST_SUITE_P(Held, DiamondsTest, ::testing::Values(2, 3));

// The first CurChaseItemIndex slots are ticked, the tick popping in over the
// picture; the rest are grey without a tick. Each showing replaces the
// pictures of the last one.
TEST_F(ScreensTest, TicksForTheCaughtAndGreyPicturesForTheRestWithoutDuplicates) {
  StartScene(2);
  auto* next = PanelComponent<NextPanel>("NextPanel");
  for (int collected : {0, 1, 2, 3, 1}) {
    SCOPED_TRACE("caught " + std::to_string(collected));
    PlayerData::GetInstance()->SetCurChaseItemIndex(collected);
    FinishLevel("NextPanel");
    Frames(1);  // the last showing's pictures are gone at the end of a frame
    Transform* slots = next->trans_ChaseItemImages.get();
    ASSERT_EQ(slots->childCount(), 4);
    for (int i = 0; i < 3; ++i) {
      Transform* slot = slots->GetChild(i + 1);
      Transform* tick = slot->Find("Image_Tick");
      std::vector<GameObject*> pictures;
      for (int k = 0; k < slot->childCount(); ++k) {
        if (slot->GetChild(k) != tick) pictures.push_back(slot->GetChild(k)->gameObject());
      }
      ASSERT_EQ(pictures.size(), 1u) << "slot " << i;
      const int id = ChaseItemManager::curItems[static_cast<size_t>(i)]->GetComponent<ChaseItem>()->id;
      EXPECT_EQ(pictures[0]->name(), next->chaseItemImages[static_cast<size_t>(id - 1)]->name() + "(Clone)");
      // The picture is the animal in parts: every part greys, or none.
      const std::vector<Image*> parts = pictures[0]->GetComponentsInChildren<Image>(true);
      ASSERT_GT(parts.size(), 3u) << "slot " << i << " shows the animal's parts";
      int greyParts = 0;
      for (const Image* part : parts) {
        const auto& material = part->material();
        if (material && material->shader() && material->shader()->name() == "UIEffect/ImageGray") ++greyParts;
      }
      EXPECT_TRUE(greyParts == 0 || greyParts == static_cast<int>(parts.size())) << "slot " << i;
      const bool grey = greyParts > 0;
      const bool caught = i < collected;
      EXPECT_EQ(tick->gameObject()->activeSelf(), caught) << "slot " << i;
      EXPECT_EQ(grey, !caught) << "slot " << i;
      // Faded too: grey alone leaves a white or a black character looking caught.
      const auto* group = pictures[0]->GetComponent<CanvasGroup>();
      EXPECT_EQ(group != nullptr && group->alpha() < 0.6f, !caught) << "slot " << i;
      if (caught) {
        EXPECT_EQ(tick->GetSiblingIndex(), slot->childCount() - 1) << "the tick is drawn on top";
        EXPECT_LT(tick->localScale().x, 0.5f) << "popping in";
      }
    }
    Run(0.6f);
    for (int i = 0; i < collected; ++i) {
      EXPECT_NEAR(slots->GetChild(i + 1)->Find("Image_Tick")->localScale().x, 1.0f, 1e-4f);
    }
    UIManager::Instance->ShowPanel("NextPanel", false);
  }
}

// On the video path the skip button stays away for 2 s, even after the
// fivefold tap, then its text fades in; on the plain path it never shows.
TEST_F(ScreensTest, SkipButtonWaitsTwoSecondsOnTheVideoPathOnly) {
  StartScene(2);
  auto* next = PanelComponent<NextPanel>("NextPanel");
  FinishLevel("NextPanel");
  Run(3.0f);
  EXPECT_FALSE(Visible(next->btn_Skip.get())) << "plain path";
  UIManager::Instance->ShowPanel("NextPanel", false);

  LoadAllAds();
  FinishLevel("NextPanel");
  const double shownAt = Time::time;
  Tap(next->btn_ClaimQuintuple.get());
  WatchVideo(false);  // closed at once: nothing paid
  Text* text = next->btn_Skip->GetComponent<Text>();
  while (!Visible(next->btn_Skip.get()) && Time::time - shownAt < 3.0) Frames(1);
  ASSERT_TRUE(Visible(next->btn_Skip.get()));
  EXPECT_NEAR(Time::time - shownAt, 2.0, 2.5 * kFrame) << "the video's time does not count";
  EXPECT_LT(text->alpha(), 1.0f) << "fading in";
  Run(0.12f);
  EXPECT_FLOAT_EQ(text->alpha(), 1.0f);
  const int coins = Coins();
  Tap(next->btn_Skip.get());
  EXPECT_EQ(Coins(), coins + 35) << "the skip takes the single bonus";
}

struct OnceCase {
  const char* name;
  bool video;        // the fivefold offer was made
  bool rewardFirst;  // the fivefold reward comes before the tap
  int paid;
};

class OnePayoutTest : public ScreensTest, public ::testing::WithParamInterface<OnceCase> {};

// Whichever of claim, skip and the fivefold reward comes first pays; what
// comes after pays nothing and begins no second level.
TEST_P(OnePayoutTest, LevelCompletePaysOncePerShowing) {
  const OnceCase& c = GetParam();
  StartScene(2, 0);
  if (c.video) LoadAllAds();
  const int starts = LevelStarts();
  FinishLevel("NextPanel");
  auto* next = PanelComponent<NextPanel>("NextPanel");
  Button* tap = next->btn_Claim.get();
  if (c.video) {
    Tap(next->btn_ClaimQuintuple.get());
    WatchVideo(false);
    Run(2.1f);
    tap = next->btn_Skip.get();
  }
  if (c.rewardFirst) RewardArrives("REWARD_GETQUITUPLECOIN");
  if (Visible(tap)) Tap(tap);
  if (!c.rewardFirst) RewardArrives("REWARD_GETQUITUPLECOIN");
  Run(0.5f);
  if (Visible(next->btn_Skip.get())) Tap(next->btn_Skip.get());
  EXPECT_EQ(Coins(), c.paid);
  Run(3.5f);
  EXPECT_EQ(Coins(), c.paid);
  EXPECT_EQ(LevelStarts(), starts + 1);
}

INSTANTIATE_TEST_SUITE_P(Orders, OnePayoutTest,
                         ::testing::Values(OnceCase{"RewardAfterClaim", false, false, 35},
                                           OnceCase{"RewardAfterSkip", true, false, 35},
                                           OnceCase{"SkipAfterReward", true, true, 175}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- reward-level finish ----

struct BankCase {
  const char* name;
  int picked;
  bool fivefold;
  int banked;
  int flights;
};

class BankTest : public ScreensTest, public ::testing::WithParamInterface<BankCase> {};

TEST_P(BankTest, BanksTheLevelsCoinsOnceOrFivefold) {
  const BankCase& c = GetParam();
  StartScene(6, 10);
  PlayerData::GetInstance()->CurLevelCoin = c.picked;
  if (c.fivefold) LoadAllAds();
  const int starts = LevelStarts();
  FinishLevel("RewardLevelFinishPanel");
  auto* finish = PanelComponent<RewardLevelFinishPanel>("RewardLevelFinishPanel");
  EXPECT_EQ(finish->text_Coin->text(), std::to_string(c.picked));
  EXPECT_EQ(Visible(finish->btn_Claim.get()), !c.fivefold);
  EXPECT_EQ(Visible(finish->btn_ClaimQuituple.get()), c.fivefold);
  if (c.fivefold) {
    Tap(finish->btn_ClaimQuituple.get());
    EXPECT_EQ(GameAd::ins->rewardType, "REWARD_GET_REWARDLEVEL_QUITUPLECOINS");
    WatchVideo();
  } else {
    Run(2.5f);
    EXPECT_FALSE(Visible(finish->btn_Skip.get())) << "no skip on the plain path";
    Tap(finish->btn_Claim.get());
  }
  EXPECT_EQ(Coins(), 10 + c.banked);
  EXPECT_EQ(FlyingCoins(), c.flights);
  EXPECT_FALSE(Visible(finish->btn_Claim.get())) << "a second claim is not on offer";
  Run(1.6f);
  EXPECT_FALSE(Shown("RewardLevelFinishPanel"));
  EXPECT_TRUE(Shown("StartPanel"));
  EXPECT_EQ(LevelStarts(), starts + 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, BankTest,
                         ::testing::Values(BankCase{"Single", 37, false, 37, 7},
                                           BankCase{"Fivefold", 37, true, 185, 37},
                                           BankCase{"TooFewToFly", 3, false, 3, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Video path: the skip shows after 2 s and banks the single amount; the
// fivefold reward arriving after it pays nothing more.
TEST_F(ScreensTest, RewardLevelSkipAfterTwoSecondsThenALateRewardPaysNothing) {
  StartScene(6);
  PlayerData::GetInstance()->CurLevelCoin = 37;
  LoadAllAds();
  const int starts = LevelStarts();
  FinishLevel("RewardLevelFinishPanel");
  auto* finish = PanelComponent<RewardLevelFinishPanel>("RewardLevelFinishPanel");
  Run(1.9f);
  EXPECT_FALSE(Visible(finish->btn_Skip.get()));
  Run(0.15f);
  Tap(finish->btn_Skip.get());
  EXPECT_EQ(Coins(), 37);
  RewardArrives("REWARD_GET_REWARDLEVEL_QUITUPLECOINS");
  Run(3.0f);
  EXPECT_EQ(Coins(), 37);
  EXPECT_EQ(LevelStarts(), starts + 1);
}

}  // namespace

namespace {

// A game left on a pay-out screen (quit, killed, ended by the phone) at each
// moment of it, as a kill leaves the save: the level number was saved as the
// screen opened, and what the screen pays by its plain claim is either paid
// or kept with it, so the next start banks it. Never both.
enum class Leave {
  Opened,
  InterstitialUp,
  Offer,
  VideoUp,
  VideoUpInBackground,
  Claimed,
  Fivefold,
  Leaving,
  NextLevelBegun
};

struct LeftCase {
  const char* name;
  bool rewardLevel;
  Leave when;
  int paid;  // what the screen had paid by then
};

class LeftPayoutTest : public ScreensTest, public ::testing::WithParamInterface<LeftCase> {};

TEST_P(LeftPayoutTest, WhatTheScreenPaysIsNeverLostNorPaidTwice) {
  const LeftCase& c = GetParam();
  const std::filesystem::path file = std::filesystem::path(testing::TempDir()) / "payout-moment-prefs.json";
  const int level = c.rewardLevel ? 6 : 5;
  const int plain = c.rewardLevel ? 37 : NextPanel::kBonus;
  SaveTo(file);
  StartScene(level, 100);
  if (c.rewardLevel) PlayerData::GetInstance()->CurLevelCoin = 37;
  const bool video = c.when == Leave::VideoUp || c.when == Leave::VideoUpInBackground || c.when == Leave::Fivefold;
  // With ads loaded, the level's end brings up its interstitial first.
  if (video || c.when == Leave::InterstitialUp) LoadAllAds();
  gc->LevelFinish();
  Frames(1);
  auto& net = sdk::LocalAdNetwork::Instance();
  if (video || c.when == Leave::InterstitialUp) {
    ASSERT_TRUE(net.FullScreen().has_value()) << "no interstitial";
  }
  if (video) {
    net.AdvanceTime(net.FullScreen()->closeAvailableAt - net.FullScreen()->shownAt);  // its close button comes up
    ASSERT_TRUE(net.CloseFullScreen());
    net.AdvanceTime(0.0);
    Frames(3);
  }
  const char* panel = c.rewardLevel ? "RewardLevelFinishPanel" : "NextPanel";
  ASSERT_TRUE(Shown(panel));
  Button* claim = c.rewardLevel ? PanelComponent<RewardLevelFinishPanel>(panel)->btn_Claim.get()
                                : PanelComponent<NextPanel>(panel)->btn_Claim.get();
  Button* fivefold = c.rewardLevel ? PanelComponent<RewardLevelFinishPanel>(panel)->btn_ClaimQuituple.get()
                                   : PanelComponent<NextPanel>(panel)->btn_ClaimQuintuple.get();
  bool background = false;
  switch (c.when) {
    case Leave::Opened:
    case Leave::InterstitialUp: break;
    case Leave::Offer: Run(1.0f); break;
    case Leave::VideoUpInBackground: background = true; [[fallthrough]];
    case Leave::VideoUp:
      Tap(fivefold);
      Frames(2);
      ASSERT_TRUE(sdk::LocalAdNetwork::Instance().FullScreen().has_value());
      break;
    case Leave::Fivefold:
      Tap(fivefold);
      Frames(2);
      WatchVideo();
      break;
    case Leave::Claimed: Tap(claim); break;
    case Leave::Leaving:
      Tap(claim);
      Run(1.0f);
      ASSERT_TRUE(Shown(panel));
      break;
    case Leave::NextLevelBegun:
      Tap(claim);
      Run(2.0f);
      ASSERT_TRUE(Shown("StartPanel"));
      break;
  }
  ASSERT_EQ(Coins(), 100 + c.paid);
  if (background) Engine::Instance().SetApplicationPaused(true);
  const std::map<std::string, int> saved = OnDiskNow(file);
  if (background) Engine::Instance().SetApplicationPaused(false);

  EXPECT_EQ(Saved(saved, "PLAYER_CURLEVEL"), level + 1) << "the level number is saved as the screen opens";
  EXPECT_EQ(Saved(saved, "PLAYER_COIN"), 100 + c.paid);
  EXPECT_EQ(Saved(saved, "PENDING_PAYOUT"), c.paid > 0 ? 0 : plain);

  // The next game banks what was not paid, once.
  StartAgainFrom(saved, file);
  const int total = 100 + (c.paid > 0 ? c.paid : plain);
  EXPECT_EQ(Coins(), total);
  EXPECT_EQ(PlayerData::GetInstance()->CurLevel, level + 1);
  Frames(1);
  const std::map<std::string, int> after = OnDiskNow(file);
  EXPECT_EQ(Saved(after, "PLAYER_COIN"), total);
  EXPECT_EQ(Saved(after, "PENDING_PAYOUT"), 0) << "banked, it is not banked again";
  StartAgainFrom(after, file);
  EXPECT_EQ(Coins(), total);
}

INSTANTIATE_TEST_SUITE_P(
    Moments, LeftPayoutTest,
    ::testing::Values(
        LeftCase{"Opened", false, Leave::Opened, 0}, LeftCase{"InterstitialUp", false, Leave::InterstitialUp, 0},
        LeftCase{"Offer", false, Leave::Offer, 0}, LeftCase{"VideoUp", false, Leave::VideoUp, 0},
        LeftCase{"VideoUpInBackground", false, Leave::VideoUpInBackground, 0},
        LeftCase{"Claimed", false, Leave::Claimed, 35}, LeftCase{"Fivefold", false, Leave::Fivefold, 175},
        LeftCase{"Leaving", false, Leave::Leaving, 35}, LeftCase{"NextLevelBegun", false, Leave::NextLevelBegun, 35},
        LeftCase{"RewardLevelOpened", true, Leave::Opened, 0},
        LeftCase{"RewardLevelInterstitialUp", true, Leave::InterstitialUp, 0},
        LeftCase{"RewardLevelOffer", true, Leave::Offer, 0}, LeftCase{"RewardLevelVideoUp", true, Leave::VideoUp, 0},
        LeftCase{"RewardLevelVideoUpInBackground", true, Leave::VideoUpInBackground, 0},
        LeftCase{"RewardLevelClaimed", true, Leave::Claimed, 37},
        LeftCase{"RewardLevelFivefold", true, Leave::Fivefold, 185},
        LeftCase{"RewardLevelLeaving", true, Leave::Leaving, 37}),
    [](const auto& info) { return std::string(info.param.name); });

// The interstitial asked for at a reward level's end belongs to its screen:
// one that loads only in the next level's run does not open over it.
TEST_F(ScreensTest, RewardLevelInterstitialAnsweredInTheNextRunStaysClosed) {
  Configure([](sdk::AdNetworkSettings& s) {
    s.videoLength = kVideoLength;
    s.autoClose = true;  // the interstitial of the helper below closes by itself
  });
  StartScene(6);
  LoadAllAdsButTheInterstitial();
  AdElement* interstitial = Ad(MoPubAdUnit::InterstitialAdUnits);
  ASSERT_EQ(interstitial->state, AdState::Loading);
  gc->LevelFinish();
  Frames(1);
  ASSERT_TRUE(Shown("RewardLevelFinishPanel"));
  ASSERT_TRUE(interstitial->isVisible);
  auto* finish = PanelComponent<RewardLevelFinishPanel>("RewardLevelFinishPanel");
  Run(2.1f);
  Tap(finish->btn_Skip.get());
  Run(1.6f);
  ASSERT_TRUE(Shown("StartPanel"));
  EXPECT_FALSE(interstitial->isVisible) << "the wish outlived its screen";
  TapAt(Panel("StartPanel")->transform()->Find("TapArea")->gameObject()->GetComponent<engine::RectTransform>());
  ASSERT_TRUE(Shown("MainPanel"));
  Net().AdvanceTime(1.0);
  Frames(1);
  Run(1.0f);
  EXPECT_EQ(interstitial->state, AdState::Loaded);
  EXPECT_FALSE(Net().FullScreenShown()) << "an ad opened over the run";
}

}  // namespace
