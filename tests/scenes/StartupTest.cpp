// The whole start-up, headless: the splash with its ad, the close button,
// and the game scene up to the first level's start screen.
#include "SplashFixture.h"

#include "ads/AdMobNativeView.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "game/UIManager.h"
#include "scenes/GameScene.h"
#include "scenes/SplashScene.h"

using namespace engine;

namespace {

bool StartPanelShown() {
  UIManager* ui = UIManager::Instance.get();
  Transform* panel = ui ? ui->transform()->Find("StartPanel") : nullptr;
  return panel != nullptr && panel->gameObject()->activeSelf();
}

}  // namespace

TEST_F(SplashTest, StartUpRunsFromTheSplashToTheFirstLevelsStartScreen) {
  Restart([](sdk::AdNetworkSettings& s) { s.loadLatency = 1.0; });
  scenes::RegisterScenes();
  scenes::RegisterSplashScenes();
  SceneManager::LoadScene(scenes::kSplashScene);
  Frame();
  ASSERT_EQ(ActiveBuildIndex(), scenes::kSplashScene);
  Handle<GameNet> net = GameNet::ins.get();
  ASSERT_TRUE(net);
  ASSERT_TRUE(GameAd::ins);
  EXPECT_TRUE(GameAd::ins->isInitSdk);
  Handle<GameSplashAd> splash = Splash();
  ASSERT_TRUE(splash);

  ASSERT_TRUE(RunUntilTrue([&] { return splash->admob->goContent->activeSelf(); }, 2.0));
  RunUntil(Time::time + 0.5);
  EXPECT_EQ(ActiveBuildIndex(), scenes::kSplashScene);
  // The game scene waits, built, behind the splash.
  ASSERT_TRUE(splash->gameScene.value);
  EXPECT_FLOAT_EQ(splash->gameScene.value->progress(), 0.9f);
  EXPECT_FALSE(StartPanelShown());

  splash->buttonClose->Press();
  ASSERT_TRUE(RunUntilTrue(StartPanelShown, Time::time + 1.0));
  EXPECT_EQ(ActiveBuildIndex(), scenes::kGameScene);
  EXPECT_FALSE(splash);
  // The ad manager came along and was asked for its ads; nothing made a second one.
  EXPECT_EQ(GameNet::ins.get(), net.get());
  ASSERT_TRUE(GameAd::ins);
  EXPECT_EQ(GameAd::ins->stats.loadRequests, 3);
  int levelStarts = 0;
  for (const std::string& e : LoggedEvents()) levelStarts += e.starts_with("START_LEVEL_");
  EXPECT_EQ(levelStarts, 1);
}
