#pragma once
#include "tests/support/EngineTest.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A clean engine with one live scene. Frames are 1/8 s: exact in binary, so
// timings land on the expected values.
class TweenTest : public EngineTest {
 protected:
  static constexpr float kDt = 0.125f;
  void SetUp() override { FreshScene(); }
  static void Frame(float dt = kDt) { engine::Engine::Instance().RunFrame(dt); }
  static void Frames(int n, float dt = kDt) {
    for (int i = 0; i < n; ++i) Frame(dt);
  }
  static engine::Transform* NewTransform(const char* name = "t") {
    return engine::GameObject::Create(name)->transform();
  }
  // Callbacks note what happened and when (scaled seconds).
  std::vector<std::string> log;
  std::function<void()> Note(std::string what) {
    return [this, what] { log.push_back(what + "@" + std::to_string(engine::Time::time).substr(0, 5)); };
  }
};
