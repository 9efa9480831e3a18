#pragma once
// The bottom of the test support: a clean engine before and after every test,
// the game's 1080 x 1920 screen, and frames of a fixed length. Fixtures of
// engine rooms derive from it; SdkTest and GameSceneTest build on it.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

class EngineTest : public ::testing::Test {
 public:
  static constexpr float kFrame = 1.0f / 60.0f;

  // Unloads every scene, drops routines and hooks' leftovers and sets time
  // and the screen back; also for each case of a table inside one test.
  static void ResetEngine() {
    engine::Engine::Instance().Reset();
    engine::Screen::width = 1080;
    engine::Screen::height = 1920;
    engine::Screen::safeInsets = {};
  }
  // A fresh engine with one live scene.
  static void FreshScene(const char* name = "test") {
    ResetEngine();
    engine::SceneManager::CreateScene(name);
  }

  static void Frame(float dt = kFrame) { engine::Engine::Instance().RunFrame(dt); }
  static void Frames(int n, float dt = kFrame) {
    for (int i = 0; i < n; ++i) Frame(dt);
  }
  // Frames for `seconds` (game time while the time scale is 1).
  static void Seconds(float seconds, float dt = kFrame) { Frames(static_cast<int>(std::lround(seconds / dt)), dt); }

  // Whether a captured log line contains `text` (after Log::StartCapture).
  static bool Logged(const std::string& text) {
    for (const std::string& line : engine::Log::Captured()) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }

 protected:
  void SetUp() override { ResetEngine(); }
  void TearDown() override {
    engine::Log::StopCapture();
    ResetEngine();
  }
};
