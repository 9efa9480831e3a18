#pragma once
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/PlayerData.h"

#include <gtest/gtest.h>

class TrackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Instance().Reset();
    engine::PlayerPrefs::Close();  // in memory only
    PlayerData::ResetInstance();
    engine::SceneManager::CreateScene("track");
  }
  void TearDown() override {
    engine::Engine::Instance().Reset();
    PlayerData::ResetInstance();
  }
  static void Frame() { engine::Engine::Instance().RunFrame(1.0f / 60.0f); }
};
