#pragma once
// Fresh game state (see GameSceneTest) and one empty live scene to lay a
// track in.
#include "tests/support/GameSceneTest.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/PlayerData.h"

class TrackTest : public GameSceneTest {
 protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    engine::SceneManager::CreateScene("track");
  }
};
