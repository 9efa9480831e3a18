// The prize pool and the prize machine.
#include "ScreensFixture.h"

#include "engine/physics2d/Rigidbody2D.h"
#include "engine/core/Screen.h"
#include "engine/platform/DesktopShell.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>
#include <string>
#include <vector>

using namespace engine;

namespace {

std::vector<int> Sorted(std::vector<int> v) {
  std::sort(v.begin(), v.end());
  return v;
}

// A pool is a shuffled copy of its list; draws take the front for good;
// writing a place changes only that place.
TEST(PrizePoolTest, PermutationDrawsAndReplacement) {
  std::vector<int> list{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  PrizePool<int> a(list);
  PrizePool<int> b(list);
  list[0] = 99;  // the pool holds its own copy
  EXPECT_EQ(a.Count(), 12);
  EXPECT_EQ(Sorted(a.prizes), Sorted(b.prizes));
  EXPECT_EQ(Sorted(a.prizes).front(), 1);
  EXPECT_NE(a.prizes, b.prizes) << "two pools from one list are (almost surely) shuffled apart";

  std::vector<int> before = a.prizes;
  a[3] = 0;
  EXPECT_EQ(a.Count(), 12);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(a[i], i == 3 ? 0 : before[static_cast<size_t>(i)]);

  PrizePool<int> nine({15, 45, 60, 10, 30, 50, 10, 30, 50});
  const std::vector<int> order = nine.prizes;
  std::vector<int> drawn;
  while (nine.Count() > 0) drawn.push_back(nine.GetReward(0));
  EXPECT_EQ(drawn, order) << "draws come in pool order";
  EXPECT_EQ(Sorted(drawn), Sorted({15, 45, 60, 10, 30, 50, 10, 30, 50})) << "duplicates stay duplicates";
  EXPECT_THROW(nine.GetReward(0), std::out_of_range);
  EXPECT_EQ(PrizePool<int>(std::vector<int>{}).Count(), 0);
}

// A seeded run seeds the GUIDs too: the same seed shuffles the same way, and
// the game's own generator neither moves the order nor is moved by it.
TEST(PrizePoolTest, SeededGuidsShuffleTheSameWay) {
  const std::vector<int> list{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  Guid::Seed(77);
  Random::InitState(1);
  PrizePool<int> a(list);
  const int drawAfterA = Random::Range(0, 1 << 30);
  Guid::Seed(77);
  Random::InitState(2);
  PrizePool<int> b(list);
  Random::InitState(1);
  EXPECT_EQ(a.prizes, b.prizes);
  EXPECT_EQ(Random::Range(0, 1 << 30), drawAfterA) << "the shuffle draws nothing from Random";
  Guid::Seed(78);
  EXPECT_NE(PrizePool<int>(list).prizes, a.prizes) << "another seed, (almost surely) another order";
}

class MachineTest : public ScreensTest {
 protected:
  void OpenMachine(int diamonds = 3) {
    PlayerData::GetInstance()->DiamondNum = diamonds;
    FinishLevel("PrizeMachinePanel");
    panel = PanelComponent<PrizeMachinePanel>("PrizeMachinePanel");
    machine = panel->prizeMachine.get();
    Run(1.5f);  // the eggs settle
  }
  int DiamondIcons() const {
    int n = 0;
    for (int i = 0; i < panel->trans_Diamonds->childCount(); ++i) {
      n += panel->trans_Diamonds->GetChild(i)->GetChild(0)->gameObject()->activeSelf();
    }
    return n;
  }
  // Taps open and waits out the draw and the hint; the prize drawn.
  int Draw() {
    const int next = machine->eggs[0];
    const int coins = Coins();
    Tap(panel->btn_OpenPrize.get());
    EXPECT_FALSE(Visible(panel->btn_OpenPrize.get())) << "no second tap during a draw";
    Run(0.75f);
    EXPECT_EQ(Coins(), coins) << "the egg is still dropping";
    Run(0.1f);
    Run(1.5f);
    return next;
  }
  // The manager asks again 1 s after a video; the network answers 1 s later.
  static void ReloadVideo() {
    Run(1.1f);
    sdk::LocalAdNetwork::Instance().AdvanceTime(1.0);
    Frames(1);
  }
  PrizeMachinePanel* panel = nullptr;
  PrizeMachine* machine = nullptr;
};

// Each showing: nine prizes, eight of the listed amounts and the top prize
// (0) somewhere from the fourth place on, with the amount it pushed out kept.
TEST_F(MachineTest, TopPrizeOnlyFromTheFourthDrawOn) {
  StartScene(2);
  OpenMachine();
  const std::vector<int> listed = Sorted(PrizeMachine::kPrizeList);
  for (int showing = 0; showing < 200; ++showing) {
    machine->Init();
    ASSERT_EQ(machine->eggs.Count(), 9);
    std::vector<int> pool = machine->eggs.prizes;
    ASSERT_EQ(std::count(pool.begin(), pool.end(), 0), 1);
    const auto zero = std::find(pool.begin(), pool.end(), 0) - pool.begin();
    EXPECT_GE(zero, 3);
    *std::find(pool.begin(), pool.end(), 0) = machine->replacedPrize;
    ASSERT_EQ(Sorted(pool), listed);
    EXPECT_TRUE(machine->HasTopPrize());
    EXPECT_GE(machine->lockedSkinIndex, 6);
  }
}

// Five diamonds held still give three draws; each draw pays its amount with
// one flying coin per five, and the third leaves the no-diamond offer.
TEST_F(MachineTest, FiveDiamondsGrantThreeDraws) {
  StartScene(2, 0);
  OpenMachine(5);
  EXPECT_EQ(PlayerData::GetInstance()->DiamondNum, 0);
  // The eggs have tumbled into a heap on the dome's floor, between its sides.
  Transform* pile = machine->eggPile();
  ASSERT_EQ(pile->childCount(), 12);
  for (int i = 0; i < pile->childCount(); ++i) {
    Transform* egg = pile->GetChild(i);
    const Vector3 at = machine->transform()->InverseTransformPoint(egg->position());
    EXPECT_GT(at.y, -60.0f) << egg->name();
    EXPECT_LT(at.y, 560.0f) << egg->name();
    EXPECT_LT(std::fabs(at.x), 260.0f) << egg->name();
    EXPECT_LT(egg->gameObject()->GetComponent<Rigidbody2D>()->velocity().magnitude(), 30.0f) << egg->name();
  }
  EXPECT_EQ(panel->diamondsLeft(), 3);
  EXPECT_EQ(DiamondIcons(), 3);
  EXPECT_TRUE(Visible(panel->hintImage.get()));
  int total = 0;
  for (int draw = 1; draw <= 3; ++draw) {
    const int coins = Coins();
    const int prize = machine->eggs[0];
    ASSERT_NE(prize, 0) << "never in the first three";
    Tap(panel->btn_OpenPrize.get());
    EXPECT_FALSE(Visible(panel->hintImage.get()));
    Run(0.85f);
    EXPECT_EQ(Coins(), coins + prize);
    EXPECT_EQ(FlyingCoins(), prize / 5);
    EXPECT_TRUE(Visible(panel->coinGet.get()));
    EXPECT_EQ(panel->coinGet->transform()->Find("Text_CoinNum")->gameObject()->GetComponent<Text>()->text(),
              std::to_string(prize));
    Run(1.55f);
    total += prize;
    EXPECT_EQ(DiamondIcons(), 3 - draw);
    // The hint points at the open button: out of diamonds, none peeks from under the box.
    EXPECT_EQ(Visible(panel->hintImage.get()), draw < 3);
    EXPECT_FALSE(Visible(panel->coinGet.get()));
    EXPECT_EQ(Visible(panel->btn_OpenPrize.get()), draw < 3);
  }
  EXPECT_EQ(Coins(), total);
  EXPECT_TRUE(Visible(panel->noDiamond.get()));
  EXPECT_TRUE(Visible(panel->btn_Skip.get())) << "no video: skip at once";
  EXPECT_FALSE(Visible(panel->btn_GetDiamonds.get()));
  const int starts = LevelStarts();
  Tap(panel->btn_Skip.get());
  EXPECT_FALSE(Shown("PrizeMachinePanel"));
  EXPECT_EQ(LevelStarts(), starts + 1);
}

// With a video ready the get-diamonds offer comes first and the skip 3 s
// later; the tap refills at once, so a video closed unwatched still leaves
// three diamonds.
TEST_F(MachineTest, GetDiamondsRefillsAtTheTap) {
  StartScene(2);
  LoadAllAds();
  OpenMachine();
  for (int i = 0; i < 3; ++i) Draw();
  EXPECT_TRUE(Visible(panel->btn_GetDiamonds.get()));
  EXPECT_FALSE(Visible(panel->btn_Skip.get()));
  Run(1.0f);  // 3 s since the last diamond went, and the fade
  Graphic* skip = panel->btn_Skip->GetComponent<Graphic>();
  ASSERT_TRUE(Visible(panel->btn_Skip.get()));
  EXPECT_FLOAT_EQ(skip->alpha(), 1.0f);
  Tap(panel->btn_GetDiamonds.get());
  EXPECT_EQ(GameAd::ins->rewardType, "REWARD_GETDIAMONDS");
  EXPECT_EQ(panel->diamondsLeft(), 3);
  EXPECT_TRUE(Visible(panel->btn_OpenPrize.get()));
  EXPECT_FALSE(Visible(panel->noDiamond.get()));
  WatchVideo(false);
  Run(0.4f);
  EXPECT_EQ(DiamondIcons(), 3);
  EXPECT_EQ(machine->eggs.Count(), 6);
  Draw();
  EXPECT_EQ(panel->diamondsLeft(), 2);
}

struct ShowingCase {
  const char* name;
  bool rareLocked;
};

class FullShowingTest : public MachineTest, public ::testing::WithParamInterface<ShowingCase> {};

// All nine draws of a showing (two video refills). With a locked rare skin
// the top prize unlocks and picks it; with none the zero pays the amount it
// replaced. The drawn-dry pool is never offered again: only skip is left.
TEST_P(FullShowingTest, NineDrawsThenOnlySkip) {
  const ShowingCase& c = GetParam();
  std::vector<int> unlocked;
  if (!c.rareLocked) unlocked = {6, 7, 8, 9, 10, 11};
  StartScene(2, 0, unlocked);
  LoadAllAds();
  OpenMachine();
  EXPECT_EQ(Visible(panel->topPrize.get()), c.rareLocked);
  EXPECT_EQ(panel->topPrizeCopy() != nullptr, c.rareLocked);
  const int skinBefore = PlayerData::GetInstance()->CurSkinIndex();
  const int replaced = machine->replacedPrize;
  const int won = machine->lockedSkinIndex;
  int zeroAt = -1;
  for (int draw = 0; draw < 9; ++draw) {
    if (draw == 3 || draw == 6) {
      ASSERT_TRUE(Visible(panel->btn_GetDiamonds.get())) << "draw " << draw;
      Tap(panel->btn_GetDiamonds.get());
      WatchVideo();  // the video's reward refills once more: still three
      ASSERT_EQ(panel->diamondsLeft(), 3);
      ReloadVideo();
      ASSERT_EQ(Ad(MoPubAdUnit::RewardedVideoAdUnits)->state, AdState::Loaded) << "draw " << draw;
    }
    if (machine->eggs[0] == 0) zeroAt = draw;
    Draw();
  }
  EXPECT_GE(zeroAt, 3);
  EXPECT_EQ(machine->eggs.Count(), 0);
  const int coinSum = std::accumulate(PrizeMachine::kPrizeList.begin(), PrizeMachine::kPrizeList.end(), 0);
  if (c.rareLocked) {
    EXPECT_EQ(Coins(), coinSum - replaced);
    EXPECT_EQ(PlayerData::GetInstance()->UnlockedSkinIndexs[static_cast<size_t>(won)], 1);
    EXPECT_EQ(PlayerData::GetInstance()->CurSkinIndex(), won);
    EXPECT_TRUE(Visible(panel->playerLayOutHightLight.get()));
    EXPECT_NEAR(panel->topPrizeCopy()->transform()->localScale().x, 1.5f, 1e-3f);
  } else {
    EXPECT_EQ(Coins(), coinSum) << "the zero paid the amount it had replaced";
    EXPECT_EQ(PlayerData::GetInstance()->CurSkinIndex(), skinBefore);
    EXPECT_FALSE(Visible(panel->playerLayOutHightLight.get()));
  }
  EXPECT_FALSE(Visible(panel->btn_OpenPrize.get()));
  EXPECT_TRUE(Visible(panel->noDiamond.get()));
  EXPECT_FALSE(Visible(panel->btn_GetDiamonds.get())) << "no more diamonds for an empty pool";
  EXPECT_TRUE(Visible(panel->btn_Skip.get()));
}

INSTANTIATE_TEST_SUITE_P(Cases, FullShowingTest,
                         ::testing::Values(ShowingCase{"RareSkinToWin", true}, ShowingCase{"NoRareSkinLeft", false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct QuickDrawCase {
  const char* name;
  float gap;          // seconds from the last diamond's draw to the next one
  bool topPrizeNext;  // the quick draw is the top prize
};

class QuickDrawTest : public MachineTest, public ::testing::WithParamInterface<QuickDrawCase> {};

// The last diamond's egg is still dropping when three more diamonds come in
// and the next draw is tapped: each draw lays its own egg, reveals and pays
// exactly once.
TEST_P(QuickDrawTest, ADrawDuringTheLastEggsDropPaysToo) {
  const QuickDrawCase& c = GetParam();
  StartScene(2);
  LoadAllAds();
  OpenMachine();
  Draw();
  Draw();
  if (c.topPrizeNext) {
    std::vector<int>& pool = machine->eggs.prizes;
    std::iter_swap(std::find(pool.begin(), pool.end(), 0), pool.begin() + 1);
  }
  const int last = machine->eggs[0];
  const int next = machine->eggs[1];
  const int coins = Coins();
  const int eggsBefore = machine->eggPile()->childCount();
  Tap(panel->btn_OpenPrize.get());
  ASSERT_TRUE(Visible(panel->btn_GetDiamonds.get()));
  Tap(panel->btn_GetDiamonds.get());
  WatchVideo(false);
  Run(c.gap - 4 * kFrame);  // the taps and the video took four frames
  ASSERT_TRUE(Visible(panel->btn_OpenPrize.get()));
  Tap(panel->btn_OpenPrize.get());
  Run(2.5f);
  EXPECT_EQ(machine->eggPile()->childCount(), eggsBefore - 2) << "two eggs laid";
  EXPECT_EQ(panel->diamondsLeft(), 2);
  if (c.topPrizeNext) {
    EXPECT_EQ(Coins(), coins + last);
    EXPECT_EQ(PlayerData::GetInstance()->CurSkinIndex(), machine->lockedSkinIndex);
    EXPECT_EQ(PlayerData::GetInstance()->UnlockedSkinIndexs[static_cast<size_t>(machine->lockedSkinIndex)], 1);
    EXPECT_TRUE(Visible(panel->playerLayOutHightLight.get()));
  } else {
    EXPECT_EQ(Coins(), coins + last + next);
  }
  Run(1.0f);
  EXPECT_EQ(Coins(), c.topPrizeNext ? coins + last : coins + last + next) << "paid once";
}

INSTANTIATE_TEST_SUITE_P(Cases, QuickDrawTest,
                         ::testing::Values(QuickDrawCase{"EarlyInTheDrop", 0.15f, false},
                                           QuickDrawCase{"LateInTheDrop", 0.45f, false},
                                           QuickDrawCase{"AfterTheBurst", 0.65f, false},
                                           QuickDrawCase{"TopPrizeInTheDrop", 0.3f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct WonSkinCase {
  const char* name;
  std::vector<int> unlocked;  // rare skins owned before the first showing
};

class WonSkinTest : public MachineTest, public ::testing::WithParamInterface<WonSkinCase> {};

// The top prize won at one showing is never offered at the next, though the
// shop was not opened in between: the locked skins are the player's.
TEST_P(WonSkinTest, AWonSkinIsNotOfferedAgain) {
  const WonSkinCase& c = GetParam();
  StartScene(2, 0, c.unlocked);
  OpenMachine();
  ASSERT_TRUE(machine->HasTopPrize());
  std::vector<int>& pool = machine->eggs.prizes;
  std::iter_swap(std::find(pool.begin(), pool.end(), 0), pool.begin());
  const int won = machine->lockedSkinIndex;
  Draw();
  ASSERT_EQ(PlayerData::GetInstance()->UnlockedSkinIndexs[static_cast<size_t>(won)], 1);
  Draw();
  Draw();
  Tap(panel->btn_Skip.get());

  UIManager::Instance->ShowPanel("StartPanel", false);
  OpenMachine();
  const bool rareLeft = c.unlocked.size() + 1 < 6;
  for (int showing = 0; showing < 50; ++showing) {
    EXPECT_EQ(machine->HasTopPrize(), rareLeft);
    if (machine->HasTopPrize()) {
      EXPECT_NE(machine->lockedSkinIndex, won);
      EXPECT_EQ(PlayerData::GetInstance()->UnlockedSkinIndexs[static_cast<size_t>(machine->lockedSkinIndex)], 0);
    }
    machine->Init();
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, WonSkinTest,
                         ::testing::Values(WonSkinCase{"SixRareLocked", {}},
                                           WonSkinCase{"TwoRareLocked", {6, 8, 9, 11}},
                                           WonSkinCase{"LastRareLocked", {6, 7, 8, 9, 10}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Leaving while an egg drops still pays its prize; the next showing starts
// clean, without that draw's coin display.
TEST_F(MachineTest, LeavingDuringADrawStillPays) {
  StartScene(2);
  OpenMachine();
  Draw();
  Draw();
  const int prize = machine->eggs[0];
  const int coins = Coins();
  Tap(panel->btn_OpenPrize.get());
  ASSERT_TRUE(Visible(panel->btn_Skip.get()));
  Run(0.2f);
  Tap(panel->btn_Skip.get());
  EXPECT_FALSE(Shown("PrizeMachinePanel"));
  EXPECT_EQ(Coins(), coins);
  Run(0.7f);
  EXPECT_EQ(Coins(), coins + prize);

  UIManager::Instance->ShowPanel("StartPanel", false);
  OpenMachine();
  EXPECT_FALSE(Visible(panel->coinGet.get()));
  EXPECT_EQ(panel->diamondsLeft(), 3);
}

}  // namespace

namespace {

// The back key leaves the machine as its cross does: on to the next level.
TEST_F(MachineTest, TheBackKeyLeavesTheMachine) {
  StartScene(2);
  OpenMachine();
  ASSERT_TRUE(Panel("PrizeMachinePanel")->activeSelf());
  Input::InjectKey(KeyCode::Escape, true);
  Frames(1);
  Input::InjectKey(KeyCode::Escape, false);
  Run(0.2f);
  EXPECT_FALSE(Panel("PrizeMachinePanel")->activeSelf());
}

// Out of diamonds with no video ready: the box holds its caption and the
// decline, with no empty band where "+3" would be.
TEST_F(MachineTest, OutOfDiamondsWithNoVideoTheBoxHasNoEmptyBand) {
  float heights[2] = {0.0f, 0.0f};
  for (bool video : {true, false}) {
    SCOPED_TRACE(video ? "a video is ready" : "no video");
    StartScene(2);
    if (video) LoadAllAds();
    OpenMachine();
    for (int i = 0; i < 3; ++i) Draw();
    Run(1.5f);
    ASSERT_TRUE(Visible(panel->noDiamond.get()));
    EXPECT_EQ(Visible(panel->btn_GetDiamonds.get()), video);
    heights[video ? 1 : 0] = panel->noDiamond->GetComponent<RectTransform>()->rect().height;
    TearDown();
    SetUp();
  }
  EXPECT_LT(heights[0] + 100.0f, heights[1]);
}

}  // namespace

namespace {

Rect ScreenRectOf(const GameObject* o) { return o->GetComponent<RectTransform>()->screenRect(); }

// The smallest rectangle around every graphic shown under `root`.
Rect DrawnBounds(GameObject* root) {
  Rect r;
  bool any = false;
  for (Graphic* g : root->GetComponentsInChildren<Graphic>(false)) {
    const Rect b = ScreenRectOf(g->gameObject());
    r = any ? Rect::MinMaxRect(std::min(r.xMin(), b.xMin()), std::min(r.yMin(), b.yMin()), std::max(r.xMax(), b.xMax()),
                               std::max(r.yMax(), b.yMax()))
            : b;
    any = true;
  }
  EXPECT_TRUE(any) << root->name() << " draws nothing";
  return r;
}

bool Inside(const Rect& inner, const Rect& outer, float margin) {
  return inner.xMin() >= outer.xMin() + margin && inner.yMin() >= outer.yMin() + margin &&
         inner.xMax() <= outer.xMax() - margin && inner.yMax() <= outer.yMax() - margin;
}

class TopPrizeLayoutTest : public MachineTest, public ::testing::WithParamInterface<std::pair<int, int>> {
 protected:
  void TearDown() override {
    DesktopShell::SetDrawableSize(1080, 1920);
    MachineTest::TearDown();
  }
};

// Won, the top prize has grown inside its box: it, its highlight and the box's
// caption are all in sight, the caption clear of both, the highlight showing
// all round the prize, and the box under the coin counter, not behind it.
TEST_P(TopPrizeLayoutTest, TheWonPrizeLeavesItsCaptionAndHighlightInSight) {
  DesktopShell::SetDrawableSize(GetParam().first, GetParam().second);
  StartScene(2);
  OpenMachine();
  ASSERT_TRUE(machine->HasTopPrize());
  std::vector<int>& pool = machine->eggs.prizes;
  std::iter_swap(std::find(pool.begin(), pool.end(), 0), pool.begin());
  Draw();
  ASSERT_TRUE(Visible(panel->playerLayOutHightLight.get()));
  ASSERT_NEAR(panel->topPrizeCopy()->transform()->localScale().x, PrizeMachinePanel::kTopPrizeScale, 1e-3f);

  const float unit = canvas->GetComponent<Canvas>()->scaleFactor();  // screen pixels per canvas unit
  const Rect box = ScreenRectOf(panel->topPrize.get());
  const Rect caption = ScreenRectOf(panel->topPrize->transform()->Find("Caption")->gameObject());
  const Rect light = ScreenRectOf(panel->playerLayOutHightLight.get());
  const Rect prize = DrawnBounds(panel->topPrizeCopy());
  EXPECT_FALSE(caption.Overlaps(prize)) << "the prize covers its caption";
  EXPECT_FALSE(caption.Overlaps(light)) << "the highlight runs into the caption";
  EXPECT_TRUE(Inside(prize, light, 8.0f * unit)) << "the highlight does not show all round the prize";
  EXPECT_TRUE(Inside(caption, box, 0.0f));
  EXPECT_TRUE(Inside(light, box, 0.0f));
  EXPECT_LT(panel->playerLayOutHightLight->transform()->GetSiblingIndex(),
            panel->trans_TopPrizeLayout->GetSiblingIndex())
      << "the highlight is drawn behind the prize";
  const Rect counter = ScreenRectOf(GameObject::Find("GlobalPanel")->transform()->Find("Coins")->gameObject());
  EXPECT_FALSE(box.Overlaps(counter));
  EXPECT_TRUE(
      Inside(box, Rect(0.0f, 0.0f, static_cast<float>(Screen::width), static_cast<float>(Screen::height)), 0.0f));
}

INSTANTIATE_TEST_SUITE_P(Windows, TopPrizeLayoutTest,
                         ::testing::Values(std::pair{540, 960}, std::pair{1280, 720}, std::pair{360, 640},
                                           std::pair{412, 915}, std::pair{390, 844}),
                         [](const auto& info) {
                           return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace

namespace {

// The level's HUD stays up under the machine; the title's band hides it
// whole: nothing of the level header shows through or below it.
TEST_F(MachineTest, TheTitleBandHidesTheLevelHeader) {
  StartScene(2);
  UIManager::Instance->ShowPanel("MainPanel", true);
  Frames(1);
  OpenMachine();
  GameObject* band = Panel("PrizeMachinePanel")->transform()->Find("TitleBand")->gameObject();
  const Rect cover = ScreenRectOf(band);
  EXPECT_FLOAT_EQ(band->GetComponent<Graphic>()->color().a, 1.0f) << "the HUD shows through the band";
  int header = 0;
  for (Graphic* g : Panel("MainPanel")->GetComponentsInChildren<Graphic>(false)) {
    if (g->color().a <= 0.0f) continue;
    ++header;
    EXPECT_TRUE(Inside(ScreenRectOf(g->gameObject()), cover, 0.0f)) << g->name() << " shows below the band";
  }
  EXPECT_GT(header, 3);
}

}  // namespace
