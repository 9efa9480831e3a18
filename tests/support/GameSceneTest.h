#pragma once
// The SDK fixture with the game's own state fresh: player data and
// preferences in memory only and empty, vibration on, the ad network closing
// its full-screen ads by itself, the game's pictures registered. StartScene
// builds the real game scene (HUD and between-level screens included) up to a
// level's start screen, with the ad manager over the local network; nothing
// loads until a test answers.
// Screens are driven by taps at their widgets, frames are 1/60 s.
#include "tests/support/SdkTest.h"

#include "ads/AdElement.h"
#include "ads/GameAd.h"
#include "ads/GameNet.h"
#include "ads/MoPubAdUnit.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameController.h"
#include "game/PlayerData.h"
#include "scenes/GameScene.h"
#include "scenes/kit/GamePictures.h"
#include "ui/hud/GlobalPanel.h"
#include "ui/hud/MainPanel.h"
#include "world/VibrateManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class GameSceneTest : public SdkTest {
 public:
  // Fresh player data over empty preferences kept in memory only.
  static void ResetGameState() {
    engine::PlayerPrefs::Close();
    PlayerData::ResetInstance();
    VibrateManager::isVibrate = true;
  }

 protected:
  void SetUp() override {
    SdkTest::SetUp();
    ResetGameState();
    uikit::RegisterGamePictures();  // as the app does, before any screen asks for one
    Configure([](sdk::AdNetworkSettings& s) { s.autoClose = true; });
  }
  void TearDown() override {
    SdkTest::TearDown();
    // The game scene makes the process-wide player data; it goes once the
    // scene that used it has.
    ResetGameState();
  }

  // Level `level` with `coins` in the balance, up to its start screen.
  void StartScene(int level, int coins = 0) {
    PlayerData* data = PlayerData::GetInstance();
    data->CurLevel = level;
    data->SetCoin(coins);
    engine::SceneManager::CreateScene("game");
    GameNet::Create();
    // Loaded as the game loads it: built first, woken when it is complete, so
    // every component's Awake sees its templates wired.
    engine::SceneManager::Register(scenes::kGameScene, "Game", scenes::BuildGameScene);
    engine::SceneManager::LoadScene(scenes::kGameScene);
    engine::SceneManager::ProcessPending();
    canvas = engine::GameObject::Find("Canvas");
    ASSERT_NE(canvas, nullptr);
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
  bool Shown(const char* name) const { return Panel(name)->activeSelf(); }

  // Runs frames for `seconds` of real time (game time when the scale is 1).
  static void Run(float seconds) { Seconds(seconds); }

  static void TapAt(const engine::RectTransform* rt) {
    ASSERT_NE(rt, nullptr);
    engine::Input::InjectTap(engine::EventSystem::ScreenPositionOf(rt));
    Frames(1);
  }
  // A tap at a widget that must be on screen.
  static void Tap(const engine::Component* widget) {
    ASSERT_NE(widget, nullptr);
    ASSERT_TRUE(widget->gameObject()->activeInHierarchy()) << widget->name() << " is not on screen";
    TapAt(widget->GetComponent<engine::RectTransform>());
  }
  static void BackKey() {
    engine::Input::InjectKey(engine::KeyCode::Escape, true);
    Frames(1);
    engine::Input::InjectKey(engine::KeyCode::Escape, false);
    Frames(1);
  }
  static bool Visible(const engine::Component* c) { return c != nullptr && c->gameObject()->activeInHierarchy(); }
  static bool Visible(const engine::GameObject* o) { return o != nullptr && o->activeInHierarchy(); }

  static AdElement* Ad(const std::vector<std::string>& units) { return GameAd::ins->GetAdElement(units.front()); }
  // Every unit asks for an ad; the network answers 1 s later.
  static void LoadAllAds() {
    GameAd::ins->LoadAll();
    Net().AdvanceTime(1.0);
    Frames(1);
  }
  // Every unit loaded but the interstitial, which has just been shown and is
  // loading again: a wish for it now stays pending.
  static void LoadAllAdsButTheInterstitial() {
    LoadAllAds();
    GameAd::ins->ShowAd(MoPubAdUnit::InterstitialAdUnits.front(), true);
    Frames(1);
    Net().AdvanceTime(10.0);  // it plays and closes itself
    Frames(1);
    Run(1.1f);  // the manager asks for the next one
  }

  float EnergyFill() const { return hud->img_EnergyFill->fillAmount(); }
  std::string CoinText() const { return PanelComponent<GlobalPanel>("GlobalPanel")->text_Coin->text(); }
  static int Coins() { return PlayerData::GetInstance()->Coin(); }

  engine::GameObject* canvas = nullptr;
  GameController* gc = nullptr;
  MainPanel* hud = nullptr;
};
