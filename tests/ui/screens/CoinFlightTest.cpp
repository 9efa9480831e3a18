// The coins a screen pays fly to the counter without hiding the amount paid.
#include "ScreensFixture.h"

#include "engine/ui/RectTransform.h"

#include <functional>
#include <string>

using namespace engine;

namespace {

struct FlightCase {
  const char* name;
  int level;
  bool video;  // a rewarded video is ready, and the pay-out is the fivefold one
  const char* panel;
  const char* amount;  // what the screen reads while the coins fly
};

class CoinFlightTest : public ScreensTest, public ::testing::WithParamInterface<FlightCase> {
 protected:
  // Pays out on the screen now shown; the text that shows the amount.
  Text* PayOut(const FlightCase& c) {
    const std::string panel = c.panel;
    if (panel == "NextPanel") {
      auto* next = PanelComponent<NextPanel>(c.panel);
      if (c.video) {
        Tap(next->btn_ClaimQuintuple.get());
        WatchVideo();
      } else {
        Tap(next->btn_Claim.get());
      }
      return next->text_CurLevelCoin.get();
    }
    if (panel == "RewardLevelFinishPanel") {
      auto* finish = PanelComponent<RewardLevelFinishPanel>(c.panel);
      if (c.video) {
        Tap(finish->btn_ClaimQuituple.get());
        WatchVideo();
      } else {
        Tap(finish->btn_Claim.get());
      }
      return finish->text_Coin.get();
    }
    auto* machine = PanelComponent<PrizeMachinePanel>(c.panel);
    Run(1.5f);                            // the eggs settle
    machine->prizeMachine->eggs[0] = 60;  // the largest coin prize: twelve coins
    Tap(machine->btn_OpenPrize.get());
    Run(0.85f);  // the egg drops and bursts
    return machine->coinGet->transform()->Find("Text_CoinNum")->gameObject()->GetComponent<Text>();
  }
};

// Frame by frame while the coins fly, none of them crosses the amount, which
// stays shown and reads what was paid.
TEST_P(CoinFlightTest, TheFlyingCoinsLeaveTheAmountReadable) {
  const FlightCase& c = GetParam();
  StartScene(c.level);
  PlayerData::GetInstance()->CurLevelCoin = 37;
  if (std::string(c.panel) == "PrizeMachinePanel") PlayerData::GetInstance()->DiamondNum = 3;
  if (c.video) LoadAllAds();
  FinishLevel(c.panel);
  Text* amount = PayOut(c);
  ASSERT_NE(amount, nullptr);
  const Rect text = amount->GetComponent<RectTransform>()->screenRect();
  int frames = 0;
  int hidden = 0;
  int misread = 0;
  // The machine puts its amount away 1.5 s after the reveal, as the last coins land.
  for (; FlyingCoins() > 0 && amount->gameObject()->activeInHierarchy(); ++frames) {
    misread += amount->text() != c.amount;
    Transform* t = canvas->transform();
    for (int i = 0; i < t->childCount(); ++i) {
      GameObject* coin = t->GetChild(i)->gameObject();
      if (!coin->name().starts_with("FlyingCoin")) continue;
      hidden += coin->GetComponent<RectTransform>()->screenRect().Overlaps(text);
    }
    Frames(1);
  }
  EXPECT_GT(frames, 60) << "the coins flew with the amount shown";
  EXPECT_EQ(hidden, 0) << "coin-frames over the amount";
  EXPECT_EQ(misread, 0) << "frames reading " << amount->text() << ", not " << c.amount;
}

INSTANTIATE_TEST_SUITE_P(Screens, CoinFlightTest,
                         ::testing::Values(FlightCase{"LevelComplete", 2, false, "NextPanel", "35"},
                                           FlightCase{"LevelCompleteFivefold", 2, true, "NextPanel", "175"},
                                           FlightCase{"RewardLevelFivefold", 6, true, "RewardLevelFinishPanel", "185"},
                                           FlightCase{"PrizeMachineCoins", 2, false, "PrizeMachinePanel", "60"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
