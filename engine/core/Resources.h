#pragma once
// Templates registered by name. Templates live outside every scene and
// receive no callbacks; Instantiate copies them into a scene.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;
class Transform;

class Resources {
 public:
  // A new template root, registered under its name.
  static GameObject* CreateTemplate(std::string name);
  // A child of a template (the parent must itself be a template).
  static GameObject* CreateTemplateChild(std::string name, Transform* parent);
  static void Register(std::string name, GameObject* templateObject);
  // Null (and one warning) when nothing is registered under the name.
  static GameObject* Load(std::string_view name);
  static std::vector<std::string> Names();
  static void Clear();
};

}  // namespace engine
