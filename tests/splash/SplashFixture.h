#pragma once
// A clean engine with the local ad network on its manual clock, moved on with
// every frame so that network time and game time run together, and analytics
// written to a file of this test's own.
#include "ads/GameAd.h"
#include "ads/GameNet.h"
#include "ads/GameSplashAd.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "game/PlayerData.h"
#include "sdk/ads/LocalAdNetwork.h"
#include "sdk/analytics/Analytics.h"
#include "sdk/analytics/FB.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

class SplashTest : public ::testing::Test {
 public:
  // Exact in binary, close to 60 frames a second.
  static constexpr float kDt = 1.0f / 64.0f;

  static sdk::LocalAdNetwork& Net() { return sdk::LocalAdNetwork::Instance(); }

  void SetUp() override {
    engine::Screen::width = 1080;
    engine::Screen::height = 1920;
    path_ = std::filesystem::path(::testing::TempDir()) /
            ("splash_analytics_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".jsonl");
    std::filesystem::remove(path_);
    sdk::Analytics::SetOutputFile(path_);
    Restart([](sdk::AdNetworkSettings&) {});
  }
  void TearDown() override {
    engine::Log::StopCapture();
    sdk::Analytics::Flush();
    std::filesystem::remove(path_);
    Net().Reset();
    engine::Engine::Instance().Reset();
    // The game scene makes the process-wide player data; it goes before the engine does.
    PlayerData::ResetInstance();
  }

  // A fresh engine and network (for each case of a table too): loads are
  // answered at once unless `change` says otherwise.
  template <class F>
  static void Restart(F change) {
    engine::Engine::Instance().Reset();
    Net().Reset(sdk::AdClock::Manual);
    sdk::AdNetworkSettings s;
    s.loadLatency = 0.0;
    s.latencyJitter = 0.0;
    s.bannerRefresh = 0.0;
    change(s);
    Net().Configure(s);
    sdk::FB::SetInitDelay(0.0);
  }

  static void Frame() {
    Net().AdvanceTime(kDt);
    engine::Engine::Instance().RunFrame(kDt);
  }
  // Frames until the game clock reaches `time`.
  static void RunUntil(double time) {
    while (engine::Time::time < time - 1e-9) Frame();
  }
  template <class P>
  static bool RunUntilTrue(P predicate, double limit) {
    while (!predicate()) {
      if (engine::Time::time >= limit) return false;
      Frame();
    }
    return true;
  }

  static int ActiveBuildIndex() { return engine::SceneManager::GetActiveScene()->buildIndex(); }

  static GameSplashAd* Splash() {
    engine::GameObject* o = engine::GameObject::Find("GameSplashAd");
    return o ? o->GetComponent<GameSplashAd>() : nullptr;
  }

  // The names of the app events written so far.
  std::vector<std::string> LoggedEvents() const {
    sdk::Analytics::Flush();
    std::vector<std::string> names;
    std::ifstream in(path_);
    std::string line;
    while (std::getline(in, line)) {
      nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
      if (j.is_object() && j.value("service", "") == "facebook" && j.value("call", "") == "LogAppEvent") {
        names.push_back(j.value("name", ""));
      }
    }
    return names;
  }
  int CountEvent(const std::string& name) const {
    int n = 0;
    for (const std::string& e : LoggedEvents()) n += e == name;
    return n;
  }

  std::filesystem::path path_;
};
