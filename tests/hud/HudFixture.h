#pragma once
// The real game scene with the HUD built into it, the ad manager over the
// local ad network on its manual clock (nothing loads until a test answers),
// and a fixed 1/60 s frame. Screens are driven by taps at their buttons.
#include "ads/GameAd.h"
#include "ads/GameNet.h"
#include "ads/MoPubAdUnit.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameController.h"
#include "game/PlayerData.h"
#include "scenes/GameScene.h"
#include "scenes/HudLayout.h"
#include "sdk/ads/LocalAdNetwork.h"
#include "sdk/analytics/Analytics.h"
#include "sdk/analytics/FB.h"
#include "ui/hud/GlobalPanel.h"
#include "ui/hud/MainPanel.h"
#include "ui/hud/PausePanel.h"
#include "ui/hud/RestartPanel.h"
#include "ui/hud/RevivePanel.h"
#include "ui/screens/StartPanel.h"
#include "world/VibrateManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <unistd.h>

class HudTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  void SetUp() override {
    engine::Engine::Instance().Reset();
    engine::Screen::width = 1080;
    engine::Screen::height = 1920;
    engine::Time::timeScale = 1.0f;
    VibrateManager::isVibrate = true;
    PlayerData::ResetInstance();
    analytics_ = std::filesystem::path(::testing::TempDir()) / ("hud_analytics_" + std::to_string(::getpid()) + ".jsonl");
    sdk::Analytics::SetOutputFile(analytics_);
    sdk::LocalAdNetwork::Instance().Reset(sdk::AdClock::Manual);
    sdk::AdNetworkSettings net;
    net.loadLatency = 1.0;
    net.latencyJitter = 0.0;
    net.bannerRefresh = 0.0;
    net.autoClose = true;
    sdk::LocalAdNetwork::Instance().Configure(net);
    sdk::FB::SetInitDelay(0.0);
  }

  void TearDown() override {
    sdk::Analytics::Flush();
    std::filesystem::remove(analytics_);
    sdk::LocalAdNetwork::Instance().Reset();
    engine::Engine::Instance().Reset();
    engine::Time::timeScale = 1.0f;
    VibrateManager::isVibrate = true;
    PlayerData::ResetInstance();
  }

  // Level `level` with `coins` in the balance, up to its start screen.
  void StartScene(int level, int coins = 0) {
    PlayerData* data = PlayerData::GetInstance();
    data->CurLevel = level;
    data->SetCoin(coins);
    engine::SceneManager::CreateScene("game");
    GameNet::Create();
    scenes::BuildGameScene();
    canvas = engine::GameObject::Find("Canvas");
    ASSERT_NE(canvas, nullptr);
    // Until the game scene builds the HUD itself, build it here.
    if (Panel("MainPanel")->GetComponent<MainPanel>() == nullptr) scenes::BuildHudPanels(canvas);
    gc = GameController::Instance.get();
    ASSERT_NE(gc, nullptr);
    Frames(2);
    ASSERT_TRUE(Panel("StartPanel")->activeSelf());
  }

  // Taps the start screen's lower area; the body is then held at the start
  // (its run never goes live) so that only the HUD's own logic moves.
  void StartRun() {
    TapAt(Panel("StartPanel")->transform()->Find("TapArea")->gameObject()->GetComponent<engine::RectTransform>());
    ASSERT_TRUE(Panel("MainPanel")->activeSelf());
    gc->StopAllRoutines();
    hud = MainPanel::Instance.get();
    ASSERT_NE(hud, nullptr);
  }

  engine::GameObject* Panel(const char* name) const {
    engine::Transform* t = canvas->transform()->Find(name);
    return t ? t->gameObject() : nullptr;
  }
  template <class T>
  T* PanelComponent(const char* name) const {
    return Panel(name)->GetComponent<T>();
  }

  static void Frames(int n) {
    for (int i = 0; i < n; ++i) engine::Engine::Instance().RunFrame(kFrame);
  }
  // Runs frames for `seconds` of real time (game time when the scale is 1).
  static void Run(float seconds) { Frames(static_cast<int>(std::lround(seconds / kFrame))); }

  static void TapAt(const engine::RectTransform* rt) {
    ASSERT_NE(rt, nullptr);
    engine::Input::InjectTap(engine::EventSystem::ScreenPositionOf(rt));
    Frames(1);
  }
  static void Tap(const engine::Button* button) {
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->gameObject()->activeInHierarchy()) << button->name() << " is not on screen";
    TapAt(button->GetComponent<engine::RectTransform>());
  }
  static void BackKey() {
    engine::Input::InjectKey(engine::KeyCode::Escape, true);
    Frames(1);
    engine::Input::InjectKey(engine::KeyCode::Escape, false);
    Frames(1);
  }

  static AdElement* Ad(const std::vector<std::string>& units) { return GameAd::ins->GetAdElement(units.front()); }
  // Every unit asks for an ad; the network answers 1 s later.
  static void LoadAllAds() {
    GameAd::ins->LoadAll();
    sdk::LocalAdNetwork::Instance().AdvanceTime(1.0);
    Frames(1);
  }

  // Every unit loaded but the interstitial, which has just been shown and is
  // loading again: a wish for it now stays pending.
  static void LoadAllAdsButTheInterstitial() {
    LoadAllAds();
    GameAd::ins->ShowAd(MoPubAdUnit::InterstitialAdUnits.front(), true);
    Frames(1);
    sdk::LocalAdNetwork::Instance().AdvanceTime(10.0);  // it plays and closes itself
    Frames(1);
    Run(1.1f);  // the manager asks for the next one
  }

  float EnergyFill() const { return hud->img_EnergyFill->fillAmount(); }
  std::string CoinText() const { return PanelComponent<GlobalPanel>("GlobalPanel")->text_Coin->text(); }

  engine::GameObject* canvas = nullptr;
  GameController* gc = nullptr;
  MainPanel* hud = nullptr;
  std::filesystem::path analytics_;
};
