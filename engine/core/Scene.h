#pragma once
// A scene owns its root objects. Only live scenes run their components:
// templates and scenes still loading receive no callbacks.
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

class Scene {
 public:
  Scene(std::string name, int buildIndex, bool live);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }
  bool isLive() const { return live_; }
  std::vector<GameObject*> GetRootGameObjects() const;
  size_t rootCount() const { return roots_.size(); }

 private:
  friend class GameObject;
  friend class SceneManager;
  friend class Engine;
  friend class Resources;
  std::string name_;
  int buildIndex_;
  bool live_;
  std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace engine
