#pragma once
// The SDK fixture (see SdkTest) with one live scene for the game's ad
// manager; the ad unit lists are set back after every test.
#include "tests/support/SdkTest.h"

#include "ads/GameAd.h"
#include "ads/GameNet.h"
#include "ads/MoPubAdUnit.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"

#include <string>
#include <vector>

class AdsTest : public SdkTest {
 public:
  static const std::string& Banner() { return MoPubAdUnit::BannerAdUnits.front(); }
  static const std::string& Interstitial() { return MoPubAdUnit::InterstitialAdUnits.front(); }
  static const std::string& Rewarded() { return MoPubAdUnit::RewardedVideoAdUnits.front(); }

  void TearDown() override {
    SdkTest::TearDown();
    MoPubAdUnit::RestoreDefaults();
  }

  // A fresh engine and network with one live scene, for each case of a table.
  template <class F>
  static void Restart(F change) {
    SdkTest::Restart(change);
    engine::SceneManager::CreateScene("test");
  }
  void SetUp() override {
    SdkTest::SetUp();
    engine::SceneManager::CreateScene("test");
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
};
