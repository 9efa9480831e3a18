/*
 * Keeps scene and template bookkeeping in one shared record and takes scenes through building,
 * swapping and teardown. A load request only notes an index or an operation; ProcessPending later
 * runs the registered builder, and while it runs GetActiveScene answers with the scene under
 * construction. Activate then destroys the old scene's objects, marks the new scene live and wakes
 * its trees. Templates sit in a scene that is not live and are found through a table of names.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"

#include <map>
#include <unordered_map>

namespace engine {
namespace {

struct Registration {
  std::string name;
  SceneManager::Builder build;
};

struct State {
  std::map<int, Registration> registry;
  std::unique_ptr<Scene> active;
  std::unique_ptr<Scene> persistent = std::make_unique<Scene>("DontDestroyOnLoad", -1, true);
  std::unique_ptr<Scene> templates = std::make_unique<Scene>("Templates", -1, false);
  Scene* building = nullptr;  // new roots go here while a builder runs
  // -1 means nothing is waiting. A second LoadScene before ProcessPending overwrites the first, so
  // the last index requested wins.
  int pendingLoad = -1;
  std::vector<std::shared_ptr<AsyncOperation>> async;
  Event<std::string, int> loaded;
  std::unordered_map<std::string, Handle<GameObject>> templateNames;
};

State& S() {
  static State state;
  return state;
}

// Hands each root to the engine instead of clearing roots_ directly. The loop walks a copied list,
// so its iterators do not depend on the scene's own list.
void DestroySceneObjects(Scene* scene) {
  if (scene == nullptr) return;
  Engine& e = Engine::Instance();
  for (GameObject* root : scene->GetRootGameObjects()) e.DestroyNow(root);
}

// Returns the scene not yet live, so its objects stay without callbacks until Activate; null when
// the index has no builder.
std::unique_ptr<Scene> Build(int index) {
  State& s = S();
  auto it = s.registry.find(index);
  if (it == s.registry.end()) {
    Log::Error("no scene is registered at build index {}", index);
    return nullptr;
  }
  auto scene = std::make_unique<Scene>(it->second.name, index, false);
  s.building = scene.get();
  it->second.build();
  s.building = nullptr;
  return scene;
}

}  // namespace

void SceneManager::Register(int buildIndex, std::string name, Builder build) {
  S().registry[buildIndex] = Registration{std::move(name), std::move(build)};
}

bool SceneManager::IsRegistered(int buildIndex) { return S().registry.count(buildIndex) != 0; }

Scene* SceneManager::GetActiveScene() {
  State& s = S();
  if (s.building) return s.building;
  // Created on demand and already live, so objects can be made before any scene was loaded.
  if (!s.active) s.active = std::make_unique<Scene>("Untitled", -1, true);
  return s.active.get();
}

Scene* SceneManager::CreateScene(std::string name) {
  // Activate sets the live flag, so the scene is passed in as not live; sceneLoaded is raised with
  // index -1 before this returns.
  Activate(std::make_unique<Scene>(std::move(name), -1, false));
  return S().active.get();
}

void SceneManager::LoadScene(int buildIndex) {
  if (!IsRegistered(buildIndex)) {
    Log::Error("no scene is registered at build index {}", buildIndex);
    return;
  }
  S().pendingLoad = buildIndex;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
  auto op = std::make_shared<AsyncOperation>();
  op->buildIndex_ = buildIndex;
  // A failed request still returns an operation, done at progress 0, so a caller polling isDone
  // stops waiting and needs no null check.
  if (!IsRegistered(buildIndex)) {
    Log::Error("no scene is registered at build index {}", buildIndex);
    op->done_ = true;
    return op;
  }
  S().async.push_back(op);
  return op;
}

Event<std::string, int>& SceneManager::sceneLoaded() { return S().loaded; }

// The order matters: the old objects are destroyed while their scene still exists, the new scene
// is live before its trees are activated, and listeners hear of it last. The persistent scene is
// not touched.
void SceneManager::Activate(std::unique_ptr<Scene> scene) {
  State& s = S();
  if (s.active) DestroySceneObjects(s.active.get());
  s.active = std::move(scene);
  s.active->live_ = true;
  Engine& e = Engine::Instance();
  for (GameObject* root : s.active->GetRootGameObjects()) e.ActivateTree(root);
  s.loaded.Invoke(s.active->name(), s.active->buildIndex());
}

void SceneManager::ProcessPending() {
  State& s = S();
  if (s.pendingLoad >= 0) {
    int index = s.pendingLoad;
    // Cleared before building, so a LoadScene made by the builder or by activation callbacks is
    // kept for the next call.
    s.pendingLoad = -1;
    if (auto scene = Build(index)) Activate(std::move(scene));
  }
  // Background loads: built one frame after the request, swapped in once
  // activation is allowed.
  for (size_t i = 0; i < s.async.size();) {
    auto op = s.async[i];
    if (!op->built_) {
      op->scene_ = Build(op->buildIndex_);
      op->built_ = true;
      op->progress_ = 0.9f;
      if (!op->scene_) {
        op->done_ = true;
        s.async.erase(s.async.begin() + static_cast<long>(i));
        continue;
      }
    }
    // Tested right after the build, so with the default of true a scene is built and activated in
    // the same call.
    if (op->allowSceneActivation) {
      // Removed first because Activate runs callbacks that may add operations to this list. The
      // index stays put, as the next operation has moved into slot i; op itself is kept alive by
      // the local shared pointer.
      s.async.erase(s.async.begin() + static_cast<long>(i));
      Activate(std::move(op->scene_));
      op->progress_ = 1.0f;
      op->done_ = true;
      continue;
    }
    ++i;
  }
}

Scene* SceneManager::persistentScene() { return S().persistent.get(); }
Scene* SceneManager::templateScene() { return S().templates.get(); }

std::vector<Scene*> SceneManager::LiveScenes() {
  State& s = S();
  std::vector<Scene*> out;
  if (s.active) out.push_back(s.active.get());
  out.push_back(s.persistent.get());
  return out;
}

// Drops waiting loads and marks their operations done, so holders stop waiting. Registered
// builders are kept, so scenes can be loaded again afterwards.
void SceneManager::UnloadAll() {
  State& s = S();
  s.pendingLoad = -1;
  for (auto& op : s.async) {
    op->scene_.reset();
    op->done_ = true;
  }
  s.async.clear();
  if (s.active) DestroySceneObjects(s.active.get());
  s.active.reset();
  DestroySceneObjects(s.persistent.get());
  // Templates receive no callbacks; they simply go.
  s.templates->roots_.clear();
  s.templateNames.clear();
}

// ---- Resources ----

GameObject* Resources::CreateTemplate(std::string name) {
  State& s = S();
  // Saved and restored because a template may be created while a scene builder runs; the builder's
  // later roots must go to its own scene again.
  Scene* saved = s.building;
  s.building = s.templates.get();
  GameObject* o = GameObject::Create(name);
  s.building = saved;
  s.templateNames[name] = o;
  return o;
}

GameObject* Resources::CreateTemplateChild(std::string name, Transform* parent) {
  if (parent == nullptr || !parent->gameObject()->isTemplate()) {
    Log::Error("template child '{}' needs a template parent", name);
    return nullptr;
  }
  // The child is not entered in the name table, so Load finds it only after a separate Register.
  return GameObject::Create(std::move(name), parent);
}

void Resources::Register(std::string name, GameObject* templateObject) {
  S().templateNames[std::move(name)] = templateObject;
}

GameObject* Resources::Load(std::string_view name) {
  State& s = S();
  auto it = s.templateNames.find(std::string(name));
  if (it == s.templateNames.end()) {
    Log::Warn("no template named '{}'", name);
    return nullptr;
  }
  return it->second.get();
}

// The names come in hash table order, which is unspecified; sort them where the order matters.
std::vector<std::string> Resources::Names() {
  std::vector<std::string> out;
  for (const auto& [name, _] : S().templateNames) out.push_back(name);
  return out;
}

void Resources::Clear() {
  State& s = S();
  s.templates->roots_.clear();
  s.templateNames.clear();
}

}  // namespace engine
