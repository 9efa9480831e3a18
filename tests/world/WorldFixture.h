#pragma once
// A small world for the runner's tests: the real templates, a flat ground
// strip along +z with its top at y = 0, a controller that never starts a
// level by itself, the effect manager and a recording vibrator, over fresh
// game state (see GameSceneTest).
#include "tests/support/GameSceneTest.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Renderer.h"
#include "game/GameController.h"
#include "game/PlayerData.h"
#include "scenes/world/WorldTemplates.h"
#include "sdk/host/HostRegistry.h"
#include "sdk/host/Vibrator.h"
#include "world/EffectManager.h"
#include "world/Player.h"
#include "world/Structure.h"
#include "world/VibrateManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class WorldTest : public GameSceneTest {
 protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    engine::SceneManager::CreateScene("test");
    engine::Random::InitState(7);
    vibrator = std::make_shared<sdk::RecordingVibrator>(true);
    sdk::HostRegistry::SetSystemService("vibrator", vibrator);
    templates = BuildWorldTemplates();

    // Disabled at once: Awake makes it the instance, and it never begins a level itself.
    gc = engine::GameObject::Create("GameController")->AddComponent<GameController>();
    gc->SetEnabled(false);
    fx = engine::GameObject::Create("EffectManager")->AddComponent<EffectManager>();
    WireWorldTemplates(templates, nullptr, nullptr, nullptr, fx);
  }

  static PlayerData* Data() { return PlayerData::GetInstance(); }

  // Runs until `done` holds; false if it did not within `limit` seconds.
  static bool RunUntil(const std::function<bool()>& done, float limit = 5.0f) {
    for (int i = 0; i < static_cast<int>(limit * 60.0f); ++i) {
      if (done()) return true;
      Frames(1);
    }
    return done();
  }

  // A static strip of ground from z0 to z1, its top at y = 0.
  static engine::GameObject* Ground(float z0 = -5.0f, float z1 = 60.0f) {
    engine::GameObject* g = engine::GameObject::Create("Ground");
    g->transform()->SetPosition(engine::Vector3(0.0f, -0.5f, (z0 + z1) * 0.5f));
    auto* box = g->AddComponent<engine::BoxCollider>();
    box->SetSize(engine::Vector3(3.0f, 1.0f, z1 - z0));
    return g;
  }

  // A body of the given skin standing at `at`, facing +z.
  engine::Handle<Player> Body(int skin = 0, const engine::Vector3& at = engine::Vector3(0.0f, 0.0f, 0.0f)) {
    engine::GameObject* o = engine::Instantiate(templates.playerTemplates.at(static_cast<size_t>(skin)));
    auto* p = o->GetComponent<Player>();
    p->OnLevelBegin();
    o->transform()->SetPositionAndRotation(at, engine::Quaternion::identity());
    return p;
  }

  // The body runs from now on.
  void Run(Player* p) {
    gc->hasStart = true;
    p->canMove = true;
  }

  engine::GameObject* WallTemplate(const std::string& kind) const {
    for (engine::GameObject* w : templates.structureTemplates) {
      if (w->name() == "Wall_" + kind) return w;
    }
    ADD_FAILURE() << "no wall " << kind;
    return nullptr;
  }

  // A wall standing on the ground with its near side facing -z.
  engine::GameObject* Wall(const std::string& kind, float z) {
    return engine::Instantiate(WallTemplate(kind), engine::Vector3(0.0f, 0.0f, z), engine::Quaternion::identity());
  }
  static Structure* StructureOf(engine::GameObject* wall) { return wall->GetComponentInChildren<Structure>(true); }
  static std::vector<engine::GameObject*> Blocks(engine::GameObject* wall) {
    std::vector<engine::GameObject*> out;
    engine::Transform* s = StructureOf(wall)->transform();
    for (int i = 0; i < s->childCount(); ++i) out.push_back(s->GetChild(i)->gameObject());
    return out;
  }

  // Root objects of the scene whose name starts with `prefix`.
  static int CountRoots(const std::string& prefix) {
    int n = 0;
    for (engine::GameObject* o : AllRoots()) {
      if (!o->destroyRequested() && o->name().rfind(prefix, 0) == 0) ++n;
    }
    return n;
  }
  static std::vector<engine::GameObject*> AllRoots() {
    return engine::SceneManager::GetActiveScene()->GetRootGameObjects();
  }

  static engine::Collision Touch(engine::GameObject* other) {
    engine::Collision c;
    c.gameObject = other;
    c.transform = other->transform();
    c.collider = other->GetComponent<engine::Collider>();
    return c;
  }

  std::vector<std::string> VibratorCalls() const {
    std::vector<std::string> out;
    for (const auto& c : vibrator->calls()) out.push_back(c.method);
    return out;
  }

  WorldTemplates templates;
  EffectManager* fx = nullptr;
  std::shared_ptr<sdk::RecordingVibrator> vibrator;
};
