#pragma once
// A clean engine, the local ad network on its manual clock (every load is
// answered exactly 1 s of network time after it goes out, unless told
// otherwise) and analytics written to a file of this test's own.
#include "ads/GameAd.h"
#include "ads/GameNet.h"
#include "ads/MoPubAdUnit.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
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

class AdsTest : public ::testing::Test {
 public:
  static sdk::LocalAdNetwork& Net() { return sdk::LocalAdNetwork::Instance(); }
  static const std::string& Banner() { return MoPubAdUnit::BannerAdUnits.front(); }
  static const std::string& Interstitial() { return MoPubAdUnit::InterstitialAdUnits.front(); }
  static const std::string& Rewarded() { return MoPubAdUnit::RewardedVideoAdUnits.front(); }

  void SetUp() override {
    engine::Screen::width = 1080;
    engine::Screen::height = 1920;
    Restart([](sdk::AdNetworkSettings&) {});
    path_ = std::filesystem::path(::testing::TempDir()) /
            ("ads_analytics_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".jsonl");
    std::filesystem::remove(path_);
    sdk::Analytics::SetOutputFile(path_);
  }
  void TearDown() override {
    engine::Log::StopCapture();
    sdk::Analytics::Flush();
    std::filesystem::remove(path_);
    Net().Reset();
    engine::Engine::Instance().Reset();
    MoPubAdUnit::RestoreDefaults();
  }

  // A fresh engine and network, for each case of a table too. The app-events
  // service is ready one frame after it is asked.
  template <class F>
  static void Restart(F change) {
    engine::Engine::Instance().Reset();
    engine::SceneManager::CreateScene("test");
    Net().Reset(sdk::AdClock::Manual);
    Configure(change);
    sdk::FB::SetInitDelay(0.0);
  }

  template <class F>
  static void Configure(F change) {
    sdk::AdNetworkSettings s;
    s.loadLatency = 1.0;
    s.latencyJitter = 0.0;
    s.bannerRefresh = 0.0;
    change(s);
    Net().Configure(s);
  }
  // Quarter seconds add up exactly, so times such as 20 s are met on the dot.
  static void Frame(float dt = 0.25f) { engine::Engine::Instance().RunFrame(dt); }
  static void Frames(int n, float dt = 0.25f) {
    for (int i = 0; i < n; ++i) Frame(dt);
  }
  // Network answers raised on its worker, then the frame that hands them over.
  static void Answer(double seconds = 1.0) {
    Net().AdvanceTime(seconds);
    Frame();
  }

  // GameNet with the app-events service ready.
  static GameAd* StartAds() {
    GameNet::Create();
    Frames(2);
    return GameAd::ins.get();
  }

  // The app-events lines written so far: {call, name}.
  std::vector<std::pair<std::string, std::string>> FacebookCalls() const {
    sdk::Analytics::Flush();
    std::vector<std::pair<std::string, std::string>> out;
    std::ifstream in(path_);
    std::string line;
    while (std::getline(in, line)) {
      nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
      if (j.is_object() && j.value("service", "") == "facebook") {
        out.emplace_back(j.value("call", ""), j.value("name", ""));
      }
    }
    return out;
  }
  std::vector<std::string> LoggedEvents() const {
    std::vector<std::string> names;
    for (const auto& [call, name] : FacebookCalls()) {
      if (call == "LogAppEvent") names.push_back(name);
    }
    return names;
  }
  std::vector<nlohmann::json> Lines(const std::string& service) const {
    sdk::Analytics::Flush();
    std::vector<nlohmann::json> out;
    std::ifstream in(path_);
    std::string line;
    while (std::getline(in, line)) {
      nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
      if (j.is_object() && j.value("service", "") == service) out.push_back(j);
    }
    return out;
  }

  std::filesystem::path path_;
};
