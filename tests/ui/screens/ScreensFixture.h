#pragma once
// The real game scene (see GameSceneTest), loaded as the app loads it, for
// the between-level screens: rewarded videos of a known length that wait for
// their close button, drags, and the reward as the ad manager hands it over.
#include "tests/support/GameSceneTest.h"

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"
#include "game/UIManager.h"
#include "ui/screens/NextPanel.h"
#include "ui/screens/PrizeMachine.h"
#include "ui/screens/PrizeMachinePanel.h"
#include "ui/screens/RewardLevelFinishPanel.h"
#include "ui/screens/SkinItem.h"
#include "ui/screens/SkinPanel.h"
#include "ui/screens/ViewScroll.h"

#include <fstream>
#include <string>
#include <vector>

class ScreensTest : public GameSceneTest {
 protected:
  static constexpr double kVideoLength = 15.0;
  static constexpr int kScene = 90;  // the game scene as these tests build it

  void SetUp() override {
    GameSceneTest::SetUp();
    Configure([](sdk::AdNetworkSettings& s) {
      s.videoLength = kVideoLength;
      s.autoClose = false;
    });
  }

  // Level `level` with `coins` in the balance, up to its start screen.
  // `unlocked` lists skins to mark unlocked before the scene is built. The
  // scene is loaded as the app loads it, so that nothing starts half-wired.
  void StartScene(int level, int coins = 0, const std::vector<int>& unlocked = {}) {
    PlayerData* data = PlayerData::GetInstance();
    data->CurLevel = level;
    data->SetCoin(coins);
    for (int skin : unlocked) data->UnlockedSkinIndexs[static_cast<size_t>(skin)] = 1;
    engine::SceneManager::CreateScene("boot");
    GameNet::Create();  // lives on into the game scene, as after the splash
    Frames(1);
    engine::SceneManager::Register(kScene, "ScreensTest", [] { scenes::BuildGameScene(); });
    engine::SceneManager::LoadScene(kScene);
    Frames(3);
    canvas = engine::GameObject::Find("Canvas");
    ASSERT_NE(canvas, nullptr);
    gc = GameController::Instance.get();
    ASSERT_NE(gc, nullptr);
    ASSERT_TRUE(Panel("StartPanel")->activeSelf());
  }

  // What the controller does at a level's end, past its bookkeeping.
  void FinishLevel(const char* panel) {
    UIManager::Instance->ShowPanel("StartPanel", false);
    UIManager::Instance->ShowPanel(panel, true);
    Frames(1);
  }

  // A horizontal drag of `dx` pixels from `from`, in small steps, one per frame.
  static void Drag(engine::Vector2 from, float dx) {
    engine::Input::InjectPointerDown(from);
    Frames(1);
    const int steps = 10;
    for (int i = 1; i <= steps; ++i) {
      engine::Input::InjectPointerMove(from + engine::Vector2(dx * static_cast<float>(i) / steps, 0.0f));
      Frames(1);
    }
    engine::Input::InjectPointerUp(from + engine::Vector2(dx, 0.0f));
    Frames(1);
  }
  // The video on screen plays to its end (or is closed at once) and closes.
  static void WatchVideo(bool toTheEnd = true) {
    ASSERT_TRUE(sdk::LocalAdNetwork::Instance().FullScreen().has_value()) << "no video on screen";
    if (toTheEnd) sdk::LocalAdNetwork::Instance().AdvanceTime(kVideoLength + 0.5);
    ASSERT_TRUE(sdk::LocalAdNetwork::Instance().CloseFullScreen());
    sdk::LocalAdNetwork::Instance().AdvanceTime(0.0);  // hands over the close
    Frames(3);
    ASSERT_FALSE(engine::Engine::Instance().suspended());
  }
  // A reward that reaches the game late, as the ad manager hands it over.
  static void RewardArrives(const std::string& kind) {
    GameAd::EventRewardedVideoReceivedReward.Invoke(MoPubAdUnit::RewardedVideoAdUnits.front(), kind, 0.0f);
  }

  // Coins of the coin flight now on screen.
  int FlyingCoins() const {
    int n = 0;
    engine::Transform* t = canvas->transform();
    for (int i = 0; i < t->childCount(); ++i) n += t->GetChild(i)->gameObject()->name().starts_with("FlyingCoin");
    return n;
  }
  // Levels begun since the scene was built.
  int LevelStarts() const {
    sdk::Analytics::Flush();
    std::ifstream in(analytics_);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) n += line.find("LogAppEvent") != std::string::npos &&
                                       line.find("START_LEVEL_") != std::string::npos;
    return n;
  }
};
