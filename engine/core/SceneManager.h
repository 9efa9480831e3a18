#pragma once
// Scenes by build index. A scene is built by the function registered for its
// index; loading replaces the active scene at the start of a frame, keeping
// the objects marked with DontDestroyOnLoad.
#include "engine/core/Event.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Scene;

class AsyncOperation {
 public:
  float progress() const { return progress_; }  // 0.9 once built, 1 once active
  bool isDone() const { return done_; }
  bool allowSceneActivation = true;

 private:
  friend class SceneManager;
  int buildIndex_ = -1;
  bool built_ = false;
  float progress_ = 0.0f;
  bool done_ = false;
  std::unique_ptr<Scene> scene_;
};

class SceneManager {
 public:
  using Builder = std::function<void()>;

  static void Register(int buildIndex, std::string name, Builder build);
  static bool IsRegistered(int buildIndex);

  // The scene that receives new root objects.
  static Scene* GetActiveScene();
  // A fresh live scene that replaces the active one at once (tests, tools).
  static Scene* CreateScene(std::string name);
  // Replaces the active scene at the start of the next frame.
  static void LoadScene(int buildIndex);
  // Builds in the background; activation waits for allowSceneActivation.
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);

  // Raised after a scene became active: (name, build index).
  static Event<std::string, int>& sceneLoaded();

  // The engine calls these.
  static void ProcessPending();
  static Scene* persistentScene();
  static Scene* templateScene();
  static std::vector<Scene*> LiveScenes();
  static void UnloadAll();

 private:
  static void Activate(std::unique_ptr<Scene> scene);
};

}  // namespace engine
