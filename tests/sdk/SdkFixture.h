#pragma once
#include "sdk/ads/LocalAdNetwork.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Callbacks arrive on the network's worker; the journal is read on the main thread.
class Journal {
 public:
  void Note(std::string entry) {
    std::lock_guard<std::mutex> lock(mutex_);
    entries_.push_back(std::move(entry));
    threads_.push_back(std::this_thread::get_id());
  }
  std::vector<std::string> entries() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return entries_;
  }
  std::vector<std::thread::id> threads() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return threads_;
  }
  size_t Count(const std::string& entry) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<size_t>(std::count(entries_.begin(), entries_.end(), entry));
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> entries_;
  std::vector<std::thread::id> threads_;
};

// A clean engine and a network on the manual clock: answers after exactly 1 s.
class SdkTest : public ::testing::Test {
 protected:
  static sdk::LocalAdNetwork& Net() { return sdk::LocalAdNetwork::Instance(); }

  void SetUp() override {
    engine::Engine::Instance().Reset();
    Net().Reset(sdk::AdClock::Manual);
    Configure([](sdk::AdNetworkSettings&) {});
    engine::Screen::width = 1080;
    engine::Screen::height = 1920;
  }
  void TearDown() override {
    engine::Log::StopCapture();
    Net().Reset();
    engine::Engine::Instance().Reset();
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
  static void Frame(float dt = 1.0f / 60.0f) { engine::Engine::Instance().RunFrame(dt); }
};
