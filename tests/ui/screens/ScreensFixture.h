#pragma once
// The real game scene (see GameSceneTest), loaded as the app loads it, for
// the between-level screens: rewarded videos of a known length that wait for
// their close button, drags, and the reward as the ad manager hands it over.
#include "tests/support/GameSceneTest.h"

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/prefs/PrefsFile.h"
#include "engine/ui/Graphic.h"
#include "game/UIManager.h"
#include "ui/screens/NextPanel.h"
#include "ui/screens/PrizeMachine.h"
#include "ui/screens/PrizeMachinePanel.h"
#include "ui/screens/RewardLevelFinishPanel.h"
#include "ui/screens/SkinItem.h"
#include "ui/screens/SkinPanel.h"
#include "ui/screens/ViewScroll.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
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
    LoadGameScene();
  }

  // The game scene on the player data as it is (read from the save).
  void LoadGameScene() {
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

  // ---- a save in a real file, and a game that ends without a word ----

  // The save goes to `file` as in the game (starting from `start`, else
  // empty): each frame's change is handed to the writer at the frame's end,
  // on a clock that never holds one back.
  static void SaveTo(const std::filesystem::path& file, const std::map<std::string, int>* start = nullptr) {
    GameSceneTest::ResetGameState();
    std::filesystem::remove(file);
    if (start != nullptr) std::ofstream(file) << engine::prefs_file::Serialize(*start);
    engine::PlayerPrefs::Open(file);
    engine::PlayerPrefs::BindToEngine();
    auto now = std::make_shared<std::chrono::steady_clock::time_point>(std::chrono::steady_clock::now());
    engine::PlayerPrefs::store()->SetClock([now] { return *now += std::chrono::seconds(1); });
  }
  // What a game killed now leaves on disk: the writes handed over so far.
  static std::map<std::string, int> OnDiskNow(const std::filesystem::path& file) {
    engine::PlayerPrefs::WaitForWriter();
    engine::prefs_file::ReadResult read = engine::prefs_file::Read(file);
    EXPECT_EQ(read.status, engine::prefs_file::ReadResult::Status::Ok) << read.reason;
    return read.values;
  }
  // The next game, started on `saved`: the scene comes up on what it reads.
  void StartAgainFrom(const std::map<std::string, int>& saved, const std::filesystem::path& file) {
    TearDown();
    SetUp();
    SaveTo(file, &saved);
    LoadGameScene();
  }
  static int Saved(const std::map<std::string, int>& saved, const std::string& key) {
    auto it = saved.find(key);
    return it == saved.end() ? 0 : it->second;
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
    while (std::getline(in, line))
      n += line.find("LogAppEvent") != std::string::npos && line.find("START_LEVEL_") != std::string::npos;
    return n;
  }
};
