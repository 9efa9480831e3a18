#pragma once
// The engine fixture with the stand-in SDKs set for tests: the local ad
// network on its manual clock (every load is answered exactly 1 s of network
// time after it goes out, unless a test configures it otherwise), the
// app-events service ready without delay, and analytics written to a file of
// this test's own that the test can read back.
#include "tests/support/EngineTest.h"

#include "sdk/ads/LocalAdNetwork.h"
#include "sdk/analytics/Analytics.h"
#include "sdk/analytics/FB.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

class SdkTest : public EngineTest {
 public:
  static sdk::LocalAdNetwork& Net() { return sdk::LocalAdNetwork::Instance(); }

  // A fresh engine and network, for each case of a table too. `change` edits
  // the test settings before the network takes them.
  template <class F>
  static void Restart(F change) {
    ResetEngine();
    Net().Reset(sdk::AdClock::Manual);
    Configure(change);
    sdk::FB::SetInitDelay(0.0);
  }
  static void Restart() {
    Restart([](sdk::AdNetworkSettings&) {});
  }
  // The test settings (answers after exactly 1 s, no jitter, no banner
  // refresh), edited by `change`.
  template <class F>
  static void Configure(F change) {
    sdk::AdNetworkSettings s;
    s.loadLatency = 1.0;
    s.latencyJitter = 0.0;
    s.bannerRefresh = 0.0;
    change(s);
    Net().Configure(s);
  }

  // Every analytics line written so far; each one must be a JSON object.
  std::vector<nlohmann::json> AnalyticsLines() const {
    sdk::Analytics::Flush();
    std::vector<nlohmann::json> out;
    std::ifstream in(analytics_);
    std::string line;
    while (std::getline(in, line)) {
      nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
      EXPECT_FALSE(j.is_discarded()) << line;
      out.push_back(j);
    }
    return out;
  }
  // The lines of one service ("facebook", "umeng", ...).
  std::vector<nlohmann::json> Lines(const std::string& service) const {
    std::vector<nlohmann::json> out;
    for (nlohmann::json& j : AnalyticsLines()) {
      if (j.is_object() && j.value("service", "") == service) out.push_back(std::move(j));
    }
    return out;
  }
  // The app-events calls so far: {call, name}.
  std::vector<std::pair<std::string, std::string>> FacebookCalls() const {
    std::vector<std::pair<std::string, std::string>> out;
    for (const nlohmann::json& j : Lines("facebook")) out.emplace_back(j.value("call", ""), j.value("name", ""));
    return out;
  }
  // The names of the app events logged so far.
  std::vector<std::string> LoggedEvents() const {
    std::vector<std::string> names;
    for (const auto& [call, name] : FacebookCalls()) {
      if (call == "LogAppEvent") names.push_back(name);
    }
    return names;
  }
  int CountEvent(const std::string& name) const {
    int n = 0;
    for (const std::string& e : LoggedEvents()) n += e == name;
    return n;
  }

 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Restart();
    analytics_ = std::filesystem::path(::testing::TempDir()) /
                 ("analytics_" + std::to_string(::getpid()) + "_" +
                  SafeName(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".jsonl");
    std::filesystem::remove(analytics_);
    sdk::Analytics::SetOutputFile(analytics_);
  }
  void TearDown() override {
    engine::Log::StopCapture();
    sdk::Analytics::Flush();
    std::filesystem::remove(analytics_);
    Net().Reset();
    EngineTest::TearDown();
  }

  std::filesystem::path analytics_;

 private:
  // Parameterised tests are named "Case/0".
  static std::string SafeName(std::string name) {
    for (char& c : name) {
      if (c == '/') c = '_';
    }
    return name;
  }
};
