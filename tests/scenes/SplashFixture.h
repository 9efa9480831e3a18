#pragma once
// The game-scene fixture for the start-up: the local ad network's clock is
// moved on with every frame so that network time and game time run together,
// and loads are answered at once unless a test says otherwise.
#include "tests/support/GameSceneTest.h"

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

#include <string>
#include <vector>

class SplashTest : public GameSceneTest {
 public:
  // Exact in binary, close to 60 frames a second.
  static constexpr float kDt = 1.0f / 64.0f;

  void SetUp() override {
    GameSceneTest::SetUp();
    Restart([](sdk::AdNetworkSettings&) {});
  }

  // A fresh engine and network (for each case of a table too): loads are
  // answered at once unless `change` says otherwise.
  template <class F>
  static void Restart(F change) {
    SdkTest::Restart([&change](sdk::AdNetworkSettings& s) {
      s.loadLatency = 0.0;
      change(s);
    });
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
};
