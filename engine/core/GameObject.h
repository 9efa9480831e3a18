/*
 * Defines a tree node that owns its children and components through unique_ptr, while its links to
 * parent, scene and Transform are plain pointers. AddComponent stores a typed copier on each new
 * component before passing it to Attach, so a component can later be copied by code that does not
 * know its type. The lookups walk the owned lists, skip components marked for destruction and
 * return borrowed pointers. The Component lookups and the typed Instantiate overloads forward to
 * the GameObject versions, so their bodies come after the class, where GameObject is complete.
 */
#pragma once
// An object in a scene: name, tag, layer, active flag, children, a Transform
// and components. Objects are created into a scene (or as templates, which
// live outside every scene) and owned by it; use Handle<T> to refer to them.
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class Scene;

class GameObject final : public Object {
 public:
  // A new object under `parent`, or a root of the active scene.
  static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
  // First active object with this name in the live scenes (slow; for set-up).
  static GameObject* Find(std::string_view name);
  static GameObject* FindWithTag(std::string_view tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

  ~GameObject() override;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void SetLayer(int layer);

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  Transform* transform() const { return transform_; }
  Scene* scene() const { return scene_; }
  bool isTemplate() const;

  template <class T, class... A>
  T* AddComponent(A&&... args);
  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  // This object first, then its descendants in order.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  // Both lists are returned by reference, so a loop over one must not add or remove entries: that
  // can invalidate its iterators.
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
  GameObject* parentObject() const { return parent_; }

 private:
  friend class Transform;
  friend class Scene;
  friend class SceneManager;
  friend class Engine;
  friend class Resources;
  friend class Component;
  friend void DontDestroyOnLoad(GameObject*);
  friend GameObject* Instantiate(const GameObject*, Transform*, bool);
  friend GameObject* Instantiate(const GameObject*, const Vector3&, const Quaternion&, Transform*);

  // Writing "class" here declares HandleCopyScope in this namespace, so this header need not
  // include Handle.h itself for the reference.
  static GameObject* CopyTree(const GameObject& original, class HandleCopyScope& scope, Scene* scene);
  static GameObject* CopyInto(const GameObject* original, Transform* parent);

  // Private, so code that is not a friend cannot build an object that nothing owns and has to use
  // Create or Instantiate.
  explicit GameObject(std::string name);
  Component* Attach(std::unique_ptr<Component> component);
  void SetSceneRecursive(Scene* scene);
  void RefreshActive(bool parentActive);
  // The caller receives the owning pointer; dropping it deletes the object with its subtree.
  std::unique_ptr<GameObject> Detach();  // from its parent or scene
  void AttachTo(std::unique_ptr<GameObject> self, GameObject* parent, Scene* scene, int index = -1);

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  // The searches through children test this flag, not activeSelf_.
  bool activeInHierarchy_ = true;
  Scene* scene_ = nullptr;
  // Null for an object without a parent, which is what ends the walk in GetComponentInParent.
  GameObject* parent_ = nullptr;
  Transform* transform_ = nullptr;
  // The order of both lists matters: the single lookups return the first match they meet.
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

// Copies an object with its subtree and components. References inside the
// subtree are turned to the copy. The copy goes under `parent`, or into the
// active scene; it starts its life when it enters a live scene.
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr, bool worldPositionStays = false);
GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
template <class T>
T* Instantiate(const T* component, Transform* parent = nullptr, bool worldPositionStays = false);
template <class T>
T* Instantiate(const T* component, const Vector3& position, const Quaternion& rotation, Transform* parent = nullptr);

// Keeps a root object across scene changes.
void DontDestroyOnLoad(GameObject* object);

// ---- templates ----

template <class T, class... A>
T* GameObject::AddComponent(A&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "components derive from Component");
  static_assert(std::is_copy_constructible_v<T>, "components must be copyable for Instantiate");
  auto component = std::make_unique<T>(std::forward<A>(args)...);
  Component* base = component.get();
  // The lambda captures nothing, because T is fixed when AddComponent is compiled. Its static_cast
  // holds only while the cloner stays with a component whose exact type is T; run on another type
  // it would be undefined behaviour.
  base->cloner_ = [](const Component& c) -> std::unique_ptr<Component> {
    return std::make_unique<T>(static_cast<const T&>(c));
  };
  base->notOverridden_ |= Component::LeftToBase<T>();
  // The component is handed over here, so everything set through base has to be set before this
  // line. The cast back relies on Attach returning the component it was given.
  return static_cast<T*>(Attach(std::move(component)));
}

template <class T>
T* GameObject::GetComponent() const {
  for (const auto& c : components_) {
    // A marked component can still be in the list. Passing over it lets the lookup reach a
    // replacement that was added after it.
    if (c->destroyRequested()) continue;
    // dynamic_cast also matches when T is a base class of the component. With two components that
    // both derive from T, the one earlier in the list is returned.
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  for (const auto& c : components_) {
    if (c->destroyRequested()) continue;
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  }
  return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  // An inactive object ends the search for its whole branch, its own components included, unless
  // the caller asks for inactive ones.
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  // Depth first: if child A has a grandchild with a match and the next child B has one itself, the
  // grandchild's is returned.
  for (const auto& child : children_) {
    if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (!includeInactive && !activeInHierarchy_) return out;
  for (T* t : GetComponents<T>()) out.push_back(t);
  for (const auto& child : children_) {
    // Each level builds its own vector, so a match is copied again for every level between it and
    // the starting object. Prefer one call whose result is kept over a call each frame on a deep
    // tree.
    for (T* t : child->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
  }
  return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
  // Starts with this object, then climbs. Unlike the searches through children, it makes no active
  // test, so inactive ancestors count too.
  for (const GameObject* o = this; o != nullptr; o = o->parent_) {
    if (T* t = o->GetComponent<T>()) return t;
  }
  return nullptr;
}

template <class T>
T* Component::GetComponent() const {
  // Without a gameObject_ the answer is null; the two lookups below keep the same rule.
  return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_ ? gameObject_->GetComponentInChildren<T>(includeInactive) : nullptr;
}
template <class T>
T* Component::GetComponentInParent() const {
  return gameObject_ ? gameObject_->GetComponentInParent<T>() : nullptr;
}

template <class T>
T* Instantiate(const T* component, Transform* parent, bool worldPositionStays) {
  if (component == nullptr) return nullptr;
  // The whole object that holds the component is copied, with its subtree, not the component
  // alone.
  GameObject* copy = Instantiate(component->gameObject(), parent, worldPositionStays);
  return copy ? copy->template GetComponent<T>() : nullptr;
}

template <class T>
T* Instantiate(const T* component, const Vector3& position, const Quaternion& rotation, Transform* parent) {
  if (component == nullptr) return nullptr;
  GameObject* copy = Instantiate(component->gameObject(), position, rotation, parent);
  return copy ? copy->template GetComponent<T>() : nullptr;
}

}  // namespace engine
