#pragma once
// The real game scene with the between-level screens built into it, the ad
// manager over the local ad network on its manual clock (nothing loads until
// a test answers), and a fixed 1/60 s frame. Screens are driven by taps and
// drags at their widgets.
#include "ads/GameAd.h"
#include "ads/GameNet.h"
#include "ads/MoPubAdUnit.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameController.h"
#include "game/PlayerData.h"
#include "game/UIManager.h"
#include "scenes/GameScene.h"
#include "scenes/ScreenLayouts.h"
#include "scenes/WorldTemplates.h"
#include "sdk/ads/LocalAdNetwork.h"
#include "sdk/analytics/Analytics.h"
#include "sdk/analytics/FB.h"
#include "ui/screens/NextPanel.h"
#include "ui/screens/PrizeMachine.h"
#include "ui/screens/PrizeMachinePanel.h"
#include "ui/screens/RewardLevelFinishPanel.h"
#include "ui/screens/SkinItem.h"
#include "ui/screens/SkinPanel.h"
#include "ui/screens/ViewScroll.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

class ScreensTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;
  static constexpr double kVideoLength = 15.0;
  static constexpr int kScene = 90;  // the game scene as these tests build it

  void SetUp() override {
    engine::Engine::Instance().Reset();
    engine::Screen::width = 1080;
    engine::Screen::height = 1920;
    engine::Time::timeScale = 1.0f;
    engine::PlayerPrefs::DeleteAll();  // the store outlives a test when no file backs it
    PlayerData::ResetInstance();
    analytics_ = std::filesystem::path(::testing::TempDir()) /
                 ("screens_analytics_" + std::to_string(::getpid()) + ".jsonl");
    std::filesystem::remove(analytics_);
    sdk::Analytics::SetOutputFile(analytics_);
    sdk::LocalAdNetwork::Instance().Reset(sdk::AdClock::Manual);
    sdk::AdNetworkSettings net;
    net.loadLatency = 1.0;
    net.latencyJitter = 0.0;
    net.bannerRefresh = 0.0;
    net.videoLength = kVideoLength;
    net.autoClose = false;
    sdk::LocalAdNetwork::Instance().Configure(net);
    sdk::FB::SetInitDelay(0.0);
  }

  void TearDown() override {
    sdk::Analytics::Flush();
    std::filesystem::remove(analytics_);
    sdk::LocalAdNetwork::Instance().Reset();
    engine::Engine::Instance().Reset();
    engine::Time::timeScale = 1.0f;
    PlayerData::ResetInstance();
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
    engine::SceneManager::Register(kScene, "ScreensTest", [] {
      scenes::BuildGameScene();
      // Until the game scene builds these screens itself, build them here.
      for (engine::GameObject* root : engine::SceneManager::GetActiveScene()->GetRootGameObjects()) {
        if (root->name() != "Canvas") continue;
        engine::Transform* next = root->transform()->Find("NextPanel");
        if (next != nullptr && next->gameObject()->GetComponent<NextPanel>() == nullptr) {
          scenes::BuildBetweenLevelPanels(root, BuildWorldTemplates());
        }
      }
    });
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

  engine::GameObject* Panel(const char* name) const {
    engine::Transform* t = canvas->transform()->Find(name);
    return t ? t->gameObject() : nullptr;
  }
  template <class T>
  T* PanelComponent(const char* name) const {
    return Panel(name)->GetComponent<T>();
  }
  bool Shown(const char* name) const { return Panel(name)->activeSelf(); }

  static void Frames(int n) {
    for (int i = 0; i < n; ++i) engine::Engine::Instance().RunFrame(kFrame);
  }
  static void Run(float seconds) { Frames(static_cast<int>(std::lround(seconds / kFrame))); }

  static void TapAt(const engine::RectTransform* rt) {
    ASSERT_NE(rt, nullptr);
    engine::Input::InjectTap(engine::EventSystem::ScreenPositionOf(rt));
    Frames(1);
  }
  static void Tap(const engine::Component* widget) {
    ASSERT_NE(widget, nullptr);
    ASSERT_TRUE(widget->gameObject()->activeInHierarchy()) << widget->name() << " is not on screen";
    TapAt(widget->GetComponent<engine::RectTransform>());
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
  static bool Visible(const engine::Component* c) { return c != nullptr && c->gameObject()->activeInHierarchy(); }
  static bool Visible(const engine::GameObject* o) { return o != nullptr && o->activeInHierarchy(); }

  static AdElement* Ad(const std::vector<std::string>& units) { return GameAd::ins->GetAdElement(units.front()); }
  // Every unit asks for an ad; the network answers 1 s later.
  static void LoadAllAds() {
    GameAd::ins->LoadAll();
    sdk::LocalAdNetwork::Instance().AdvanceTime(1.0);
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
  static int Coins() { return PlayerData::GetInstance()->Coin(); }

  engine::GameObject* canvas = nullptr;
  GameController* gc = nullptr;
  std::filesystem::path analytics_;
};
