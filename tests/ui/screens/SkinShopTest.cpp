// The skin shop: purchases, the hopping frame, paging and closing.
#include "ScreensFixture.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "ui/screens/ViewScroll.h"

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace engine;

namespace {

class ShopTest : public ScreensTest {
 protected:
  void OpenShop() {
    UIManager::Instance->ShowPanel("SkinPanel", true);
    shop = PanelComponent<SkinPanel>("SkinPanel");
    Run(0.6f);  // slid in
  }
  SkinItem* Cell(int skin) const { return shop->items()[static_cast<size_t>(skin)].get(); }
  // The cell showing the selection frame, or -1.
  int Framed() const {
    int framed = -1;
    for (int i = 0; i < PlayerData::maxSkinNum; ++i) {
      if (Cell(i)->selectionFrame()->activeSelf()) {
        EXPECT_EQ(framed, -1) << "two frames";
        framed = i;
      }
    }
    return framed;
  }
  // Frames until the purchase ends; every move of the frame, in order.
  std::vector<int> HopsUntilUnlocked(float* seconds) {
    std::vector<int> hops;
    int last = Framed();
    int frames = 0;
    while (shop->isUnlocking() && frames < 1000) {
      Frames(1);
      ++frames;
      const int now = Framed();
      if (now != last && now != -1) hops.push_back(now);
      last = now;
    }
    *seconds = static_cast<float>(frames) * kFrame;
    return hops;
  }

  SkinPanel* shop = nullptr;
};

// 499 coins buy nothing and leave the button usable; 500 buy a skin, and the
// button takes no taps until the frame has stopped.
TEST_F(ShopTest, FiveHundredCoinsBuyACommonSkin) {
  StartScene(2, 499);
  OpenShop();
  Button* common = shop->btn_Unlock500Skin.get();
  Tap(common);
  EXPECT_EQ(Coins(), 499);
  EXPECT_FALSE(shop->isUnlocking());
  EXPECT_TRUE(common->IsInteractable());

  PlayerData::GetInstance()->SetCoin(500);
  Tap(common);
  EXPECT_EQ(Coins(), 0);
  EXPECT_TRUE(shop->isUnlocking());
  EXPECT_FALSE(common->IsInteractable());
  float seconds = 0;
  HopsUntilUnlocked(&seconds);
  EXPECT_TRUE(common->IsInteractable());
  int unlocked = 0;
  for (int i = 1; i < 6; ++i) unlocked += PlayerData::GetInstance()->UnlockedSkinIndexs[static_cast<size_t>(i)];
  EXPECT_EQ(unlocked, 1);
}

struct OtherPurchaseCase {
  const char* name;
  bool rareFirst;
};

class OtherPurchaseTest : public ShopTest, public ::testing::WithParamInterface<OtherPurchaseCase> {};

// While one purchase's frame hops, the other price button stays on screen
// but greyed, and a tap on it buys nothing; once the frame stops, both are
// usable again and the other one buys.
TEST_P(OtherPurchaseTest, TheOtherPriceIsGreyedWhileAPurchaseRuns) {
  const OtherPurchaseCase& c = GetParam();
  StartScene(2, 1500);
  OpenShop();
  Button* first = c.rareFirst ? shop->btn_Unlock1000Skin.get() : shop->btn_Unlock500Skin.get();
  Button* other = c.rareFirst ? shop->btn_Unlock500Skin.get() : shop->btn_Unlock1000Skin.get();
  const int otherPrice = c.rareFirst ? SkinPanel::kCommonPrice : SkinPanel::kRarePrice;
  const Color usable = other->targetGraphic()->tint();
  Tap(first);
  ASSERT_TRUE(shop->isUnlocking());
  const int coins = Coins();
  Run(0.2f);
  ASSERT_TRUE(Visible(other));
  EXPECT_FALSE(other->IsInteractable());
  EXPECT_EQ(other->targetGraphic()->tint(), other->colors().disabledColor) << "it looks as it acts";
  Tap(other);
  EXPECT_EQ(Coins(), coins);
  float seconds = 0;
  HopsUntilUnlocked(&seconds);
  for (Button* b : {first, other}) {
    EXPECT_TRUE(b->IsInteractable()) << b->name();
    EXPECT_EQ(b->targetGraphic()->tint(), usable) << b->name();
  }
  Tap(other);
  EXPECT_TRUE(shop->isUnlocking());
  EXPECT_EQ(Coins(), coins - otherPrice);
}

INSTANTIATE_TEST_SUITE_P(Cases, OtherPurchaseTest,
                         ::testing::Values(OtherPurchaseCase{"CommonThenRare", false},
                                           OtherPurchaseCase{"RareThenCommon", true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct HopCase {
  const char* name;
  std::vector<int> unlocked;  // besides skin 0
  int winner;                 // place among the candidates
  int hops;
};

class HopTest : public ShopTest, public ::testing::WithParamInterface<HopCase> {};

// The frame laps the candidates three times, then runs on to the winner:
// 3 x L + k + 1 hops of 0.1 s. The winner is unlocked, picked and framed.
TEST_P(HopTest, FrameHopsOverTheCandidatesThenStopsOnTheWinner) {
  const HopCase& c = GetParam();
  StartScene(2, 500, c.unlocked);
  OpenShop();
  std::vector<int> candidates;
  for (int i = 0; i < 6; ++i) {
    if (PlayerData::GetInstance()->UnlockedSkinIndexs[static_cast<size_t>(i)] == 0) candidates.push_back(i);
  }
  // The purchase draws its winner first thing at the tap: seed for the wanted one.
  uint32_t seed = 0;
  for (;; ++seed) {
    Random::InitState(seed);
    if (Random::Range(0, static_cast<int>(candidates.size())) == c.winner) break;
  }
  Random::InitState(seed);
  Tap(shop->btn_Unlock500Skin.get());
  float seconds = 0;
  std::vector<int> hops = HopsUntilUnlocked(&seconds);
  hops.insert(hops.begin(), candidates.front());  // the tap's own frame put it on the first
  if (candidates.size() > 1) {                    // one candidate: the frame never moves, only the time tells
    ASSERT_EQ(static_cast<int>(hops.size()), c.hops);
    for (size_t i = 0; i < hops.size(); ++i) {
      const size_t expected = i < 3 * candidates.size() ? i % candidates.size() : i - 3 * candidates.size();
      EXPECT_EQ(hops[i], candidates[expected]) << "hop " << i;
    }
  }
  EXPECT_NEAR(seconds, 0.1f * static_cast<float>(c.hops) - kFrame, 2.0f * kFrame);
  const int won = candidates[static_cast<size_t>(c.winner)];
  EXPECT_EQ(Framed(), won);
  EXPECT_EQ(PlayerData::GetInstance()->UnlockedSkinIndexs[static_cast<size_t>(won)], 1);
  EXPECT_EQ(PlayerData::GetInstance()->CurSkinIndex(), won);
  EXPECT_FALSE(Cell(won)->hasLocked);
  EXPECT_EQ(Visible(shop->btn_Unlock500Skin.get()), candidates.size() > 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, HopTest,
                         ::testing::Values(HopCase{"OneLeft", {1, 2, 3, 5}, 0, 4},
                                           HopCase{"FiveLeftThirdWins", {}, 2, 18}),
                         [](const auto& info) { return std::string(info.param.name); });

// Five purchases unlock exactly skins 1 to 5 (skin 0 is never a candidate),
// then the common button goes; the rare one stays.
TEST_F(ShopTest, SkinZeroIsNeverACandidate) {
  StartScene(2, 2500);
  OpenShop();
  std::set<int> visited;
  for (int n = 0; n < 5; ++n) {
    Tap(shop->btn_Unlock500Skin.get());
    while (shop->isUnlocking()) {
      Frames(1);
      visited.insert(Framed());
    }
  }
  EXPECT_EQ(visited.count(0), 0u);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(PlayerData::GetInstance()->UnlockedSkinIndexs[static_cast<size_t>(i)], 1);
  EXPECT_EQ(Coins(), 0);
  EXPECT_FALSE(Visible(shop->btn_Unlock500Skin.get()));
  EXPECT_TRUE(Visible(shop->btn_Unlock1000Skin.get()));
}

struct SwipeCase {
  const char* name;
  int startPage;
  float dx;
  bool fromCell;  // the drag starts on an unlocked cell's button
  int page;
};

class SwipeTest : public ShopTest, public ::testing::WithParamInterface<SwipeCase> {};

// More than 200 pixels turn a page (left: the next one), 200 or fewer snap
// back; the pages are clamped; a swipe over a cell does not pick it.
TEST_P(SwipeTest, SwipesOfMoreThanTwoHundredPixelsTurnAPage) {
  const SwipeCase& c = GetParam();
  StartScene(2, 0, {7});
  OpenShop();
  Transform* view = Panel("SkinPanel")->transform()->Find("SkinScrowView");
  auto* pager = view->gameObject()->GetComponent<ViewScroll>();
  auto* scroll = view->gameObject()->GetComponent<ScrollRect>();
  const Vector2 middle = EventSystem::ScreenPositionOf(view->gameObject()->GetComponent<RectTransform>());
  if (c.startPage == 1) {
    Drag(middle, -400);
    Run(0.4f);
    ASSERT_EQ(pager->curScollIndex, 1);
  }
  const int skin = PlayerData::GetInstance()->CurSkinIndex();
  const Vector2 from =
      c.fromCell ? EventSystem::ScreenPositionOf(Cell(c.startPage == 0 ? 0 : 7)->GetComponent<RectTransform>())
                 : middle + Vector2(0, 370);  // beside the page caption, off the cells
  Drag(from, c.dx);
  Run(0.4f);
  EXPECT_EQ(pager->curScollIndex, c.page);
  EXPECT_NEAR(scroll->horizontalNormalizedPosition(), static_cast<float>(c.page), 0.01f);
  EXPECT_EQ(PlayerData::GetInstance()->CurSkinIndex(), skin) << "a swipe is not a tap";
  Transform* dots = pager->selectedImagesParent.get();
  ASSERT_EQ(dots->childCount(), 2);
  for (int i = 0; i < 2; ++i) {
    const Color expected = i == c.page ? Color::white() : Color(0.6f, 0.6f, 0.6f, 1.0f);
    EXPECT_EQ(dots->GetChild(i)->gameObject()->GetComponent<Graphic>()->color(), expected) << "dot " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, SwipeTest,
                         ::testing::Values(SwipeCase{"Left200Stays", 0, -200, false, 0},
                                           SwipeCase{"Left201Turns", 0, -201, false, 1},
                                           SwipeCase{"Left201FromACellTurns", 0, -201, true, 1},
                                           SwipeCase{"LastPageIsClamped", 1, -201, false, 1},
                                           SwipeCase{"Right200Stays", 1, 200, true, 1},
                                           SwipeCase{"Right201GoesBack", 1, 201, true, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Closing the shop while the frame hops finishes the purchase at once (the
// coins were taken), frees the button, and then slides the shop out.
TEST_F(ShopTest, ClosingDuringAPurchaseFinishesItFirst) {
  StartScene(2, 1000);
  OpenShop();
  Tap(shop->btn_Unlock1000Skin.get());
  Run(0.3f);
  ASSERT_TRUE(shop->isUnlocking());
  Tap(shop->btn_Close.get());
  EXPECT_FALSE(shop->isUnlocking());
  EXPECT_EQ(Coins(), 0);
  const int won = PlayerData::GetInstance()->CurSkinIndex();
  EXPECT_GE(won, 6);
  EXPECT_EQ(PlayerData::GetInstance()->UnlockedSkinIndexs[static_cast<size_t>(won)], 1);
  EXPECT_TRUE(shop->btn_Unlock1000Skin->IsInteractable());
  EXPECT_EQ(Framed(), won);
  Run(0.45f);
  EXPECT_TRUE(Shown("SkinPanel")) << "still sliding out";
  Run(0.1f);
  EXPECT_FALSE(Shown("SkinPanel"));

  OpenShop();
  EXPECT_FALSE(Cell(won)->hasLocked);
  EXPECT_TRUE(Cell(won)->playerModelObject()->activeSelf());
  EXPECT_FALSE(Cell(won)->lockedMaskObject()->activeSelf());
}

// A game that ends at any moment between a purchase's tap and the end of the
// frame's hop (killed, or sent to the background and then killed) keeps
// both the payment and the skin, or neither: never the coins gone and no skin.
struct PurchaseMoment {
  const char* name;
  float after;      // seconds after the tap's frame
  bool background;  // the app goes to the background first (it saves)
};

class PurchaseMomentTest : public ShopTest, public ::testing::WithParamInterface<PurchaseMoment> {};

TEST_P(PurchaseMomentTest, AKilledGameKeepsThePaymentAndTheSkinTogether) {
  const PurchaseMoment& m = GetParam();
  const std::filesystem::path file = std::filesystem::path(testing::TempDir()) / "shop-moment-prefs.json";
  SaveTo(file);
  StartScene(2, 561);
  OpenShop();
  Tap(shop->btn_Unlock500Skin.get());
  ASSERT_TRUE(shop->isUnlocking());
  Run(m.after);
  if (m.background) Engine::Instance().SetApplicationPaused(true);
  const bool stillHopping = shop->isUnlocking();
  const std::map<std::string, int> saved = OnDiskNow(file);
  if (m.background) Engine::Instance().SetApplicationPaused(false);

  std::vector<int> owned;
  for (int i = 1; i < PlayerData::maxSkinNum; ++i) {
    if (Saved(saved, "PLAYER_SKIN_" + std::to_string(i)) == 1) owned.push_back(i);
  }
  EXPECT_EQ(Saved(saved, "PLAYER_COIN") + SkinPanel::kCommonPrice * static_cast<int>(owned.size()), 561)
      << "coins and skins do not add up";
  // The tap's frame has ended: the purchase is on disk, whole.
  EXPECT_EQ(Saved(saved, "PLAYER_COIN"), 61);
  ASSERT_EQ(owned.size(), 1u);
  EXPECT_LT(owned.front(), SkinPanel::kItemsPerPage);
  if (stillHopping) {
    EXPECT_TRUE(Cell(owned.front())->hasLocked) << "the cell shows it only when the frame stops";
  }

  // The next game finds the skin its own.
  StartAgainFrom(saved, file);
  EXPECT_EQ(Coins(), 61);
  EXPECT_EQ(PlayerData::GetInstance()->UnlockedSkinIndexs[static_cast<size_t>(owned.front())], 1);
}

INSTANTIATE_TEST_SUITE_P(
    Moments, PurchaseMomentTest,
    ::testing::Values(PurchaseMoment{"TheTapsFrame", 0.0f, false}, PurchaseMoment{"TheFirstHop", 0.1f, false},
                      PurchaseMoment{"MidHop", 0.7f, false}, PurchaseMoment{"TheLastHops", 1.15f, false},
                      PurchaseMoment{"AfterTheHop", 3.0f, false}, PurchaseMoment{"BackgroundAtTheTap", 0.0f, true},
                      PurchaseMoment{"BackgroundMidHop", 0.7f, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The get-coins offer shows only with a video ready, asks for the 150-coin
// reward, and the video pays it through the controller.
TEST_F(ShopTest, GetCoinsOfferedWithAVideoReady) {
  StartScene(2, 0);
  OpenShop();
  Button* getCoin = shop->btns_GetCoin.front().get();
  EXPECT_FALSE(Visible(getCoin));
  Tap(shop->btn_Close.get());
  Run(0.6f);
  LoadAllAds();
  OpenShop();
  Tap(getCoin);
  EXPECT_EQ(GameAd::ins->rewardType, "REWARD_GET150COIN");
  WatchVideo();
  EXPECT_EQ(Coins(), 150);
  EXPECT_TRUE(Visible(getCoin));
}

}  // namespace

namespace {

// The back key (Esc, a phone's back button) closes the shop as its cross does.
void PressBack() {
  Input::InjectKey(KeyCode::Escape, true);
  ScreensTest::Frames(1);
  Input::InjectKey(KeyCode::Escape, false);
  ScreensTest::Frames(1);
}

TEST_F(ShopTest, TheBackKeyClosesTheShop) {
  StartScene(2);
  OpenShop();
  ASSERT_TRUE(Panel("SkinPanel")->activeSelf());
  PressBack();
  Run(0.6f);
  EXPECT_FALSE(Panel("SkinPanel")->activeSelf());
}

// Whatever was framed when the shop last closed, it opens with the skin in use
// framed (the prize machine may have put on another one meanwhile).
TEST_F(ShopTest, TheSkinInUseIsFramedWhenTheShopOpens) {
  StartScene(2, 0, {3, 8});
  for (int inUse : {3, 8, 0}) {
    SCOPED_TRACE(inUse);
    PlayerData::GetInstance()->SetCurSkinIndex(inUse);
    OpenShop();
    EXPECT_EQ(Framed(), inUse);
    Tap(shop->btn_Close.get());
    Run(0.6f);
    ASSERT_FALSE(Panel("SkinPanel")->activeSelf());
  }
}

// A price the player cannot pay is shown faded, and a tap on it shakes it
// instead of doing nothing; one that can be paid looks as usual.
TEST_F(ShopTest, APriceThePlayerCannotPayLooksSoAndShakesWhenTapped) {
  StartScene(2, 700);
  OpenShop();
  auto alpha = [](const Button* b) {
    const auto* group = b->GetComponent<CanvasGroup>();
    return group != nullptr ? group->alpha() : 1.0f;
  };
  EXPECT_FLOAT_EQ(alpha(shop->btn_Unlock500Skin.get()), 1.0f);
  EXPECT_LT(alpha(shop->btn_Unlock1000Skin.get()), 0.6f);
  Transform* rare = shop->btn_Unlock1000Skin->transform();
  const Vector3 rest = rare->localPosition();
  Tap(shop->btn_Unlock1000Skin.get());
  Frames(3);
  EXPECT_GT(Vector3::Distance(rare->localPosition(), rest), 1.0f) << "it shakes";
  Run(0.6f);
  EXPECT_TRUE(Approximately(rare->localPosition(), rest)) << "and comes back to rest";
  EXPECT_EQ(PlayerData::GetInstance()->Coin(), 700);
  PlayerData::GetInstance()->SetCoin(1000);
  Frames(1);
  EXPECT_FLOAT_EQ(alpha(shop->btn_Unlock1000Skin.get()), 1.0f);
}

// A tap on a price the player cannot pay says, under the prices, how many
// coins are missing, for a while; and a coin video loaded since the shop
// opened is offered there and then. Without one, none is offered.
TEST_F(ShopTest, APriceThePlayerCannotPaySaysWhatIsMissingAndOffersTheVideo) {
  StartScene(2, 60);
  OpenShop();
  Text* hint = shop->hintText.get();
  ASSERT_NE(hint, nullptr);
  const std::string line = hint->text();
  Button* getCoin = shop->btns_GetCoin.front().get();
  ASSERT_FALSE(Visible(getCoin));

  Tap(shop->btn_Unlock500Skin.get());
  EXPECT_EQ(hint->text(), "Need 440 more coins");
  EXPECT_FALSE(Visible(getCoin)) << "no video is loaded";
  Run(SkinPanel::kMissingShown + 0.1f);
  EXPECT_EQ(hint->text(), line) << "then the hint is back";
  Tap(shop->btn_Unlock1000Skin.get());
  EXPECT_EQ(hint->text(), "Need 940 more coins");

  LoadAllAds();
  Tap(shop->btn_Unlock500Skin.get());
  EXPECT_EQ(hint->text(), "Need 440 more coins");
  EXPECT_TRUE(Visible(getCoin)) << "the video that pays for the rest is offered";
  Tap(getCoin);
  EXPECT_EQ(GameAd::ins->rewardType, "REWARD_GET150COIN");
  WatchVideo();
  EXPECT_EQ(Coins(), 210);

  // Closed while it says so, the shop opens again on its own line.
  Tap(shop->btn_Unlock500Skin.get());
  EXPECT_EQ(hint->text(), "Need 290 more coins");
  Tap(shop->btn_Close.get());
  Run(0.6f);
  OpenShop();
  EXPECT_EQ(hint->text(), line);
}

// A purchase made while the other kind's page is shown turns to the page
// whose cells the frame hops over.
TEST_F(ShopTest, APurchaseShowsThePageItIsMadeOn) {
  struct Case {
    const char* what;
    int coins;
    bool rare;
    int page;
  };
  const Case cases[] = {{"rare from the first page", 1000, true, 1}, {"common from the first page", 500, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartScene(2, c.coins);
    OpenShop();
    auto* pager = shop->transform()->Find("SkinScrowView")->gameObject()->GetComponent<ViewScroll>();
    ASSERT_NE(pager, nullptr);
    ASSERT_EQ(pager->curScollIndex, 0);
    Tap(c.rare ? shop->btn_Unlock1000Skin.get() : shop->btn_Unlock500Skin.get());
    EXPECT_TRUE(shop->isUnlocking());
    EXPECT_EQ(pager->curScollIndex, c.page);
    float seconds = 0.0f;
    HopsUntilUnlocked(&seconds);
    TearDown();
    SetUp();
  }
}

}  // namespace
