/*
 * Builds, moves, searches and copies the tree of objects in a scene. An object is owned by its
 * parent's child list or its scene's root list; Detach takes it out of that list and AttachTo puts
 * it into another, refreshing scene and active flags down the subtree. Creating and instantiating
 * both place the object first and hand it to the engine's ActivateTree last, if the scene is live
 * and the object active. Copying runs in two passes: CopyTree duplicates objects and components
 * while handles are recorded, then Remap turns the handles that point inside the tree.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

#include <algorithm>

namespace engine {

// ---- Component ----

Component::Component(const Component& other)
    : Object(other), cloner_(other.cloner_), enabled_(other.enabled_), notOverridden_(other.notOverridden_) {}

Component::~Component() = default;

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

const std::string& Component::name() const {
  static const std::string none;
  return gameObject_ ? gameObject_->name() : none;
}

const std::string& Component::tag() const {
  static const std::string none = "Untagged";
  return gameObject_ ? gameObject_->tag() : none;
}

bool Component::CompareTag(const std::string& tag) const { return gameObject_ && gameObject_->CompareTag(tag); }

// A changed flag is stored in every case, but the engine hears of it only when the component's
// object is active in a live scene.
void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (gameObject_ == nullptr || !gameObject_->activeInHierarchy() || gameObject_->isTemplate()) return;
  if (gameObject_->scene() == nullptr || !gameObject_->scene()->isLive()) return;
  if (enabled) Engine::Instance().EnableComponent(this);
  else Engine::Instance().DisableComponent(this);
}

int Component::StartRoutine(Routine routine) { return Engine::Instance().StartRoutine(this, std::move(routine)); }
void Component::StopRoutine(int id) { Engine::Instance().StopRoutine(id); }
void Component::StopAllRoutines() { Engine::Instance().StopRoutinesOf(this); }

// ---- GameObject ----

GameObject::GameObject(std::string name) : name_(std::move(name)) {}

GameObject::~GameObject() {
  // Children first, then components, so nothing outlives what it hangs on.
  children_.clear();
  components_.clear();
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
  std::unique_ptr<GameObject> object(new GameObject(std::move(name)));
  auto transform = std::make_unique<Transform>();
  // Create fills in by hand what AddComponent does for other components, including the cloner_
  // that CopyTree calls. transform_ must be set before AttachTo, which marks it dirty.
  transform->cloner_ = [](const Component& c) -> std::unique_ptr<Component> {
    return std::make_unique<Transform>(static_cast<const Transform&>(c));
  };
  transform->notOverridden_ = Component::LeftToBase<Transform>();
  transform->gameObject_ = object.get();
  object->transform_ = transform.get();
  object->components_.push_back(std::move(transform));
  GameObject* raw = object.get();
  if (parent != nullptr) {
    raw->AttachTo(std::move(object), parent->gameObject(), parent->gameObject()->scene());
  } else {
    raw->AttachTo(std::move(object), nullptr, SceneManager::GetActiveScene());
  }
  if (raw->scene_ && raw->scene_->isLive() && raw->activeInHierarchy_) Engine::Instance().ActivateTree(raw);
  return raw;
}

bool GameObject::isTemplate() const { return scene_ == SceneManager::templateScene(); }

void GameObject::SetLayer(int layer) {
  if (layer < 0 || layer > 31) {
    Log::Warn("layer {} of '{}' is outside 0..31; kept {}", layer, name_, layer_);
    return;
  }
  layer_ = layer;
}

// In a live scene an active object's new component gets Awake before this returns. Awake may
// itself switch the object or the component off, or enable it, so the flags are read again
// afterwards; awoken_ is set first so that a nested call finds it done.
Component* GameObject::Attach(std::unique_ptr<Component> component) {
  component->gameObject_ = this;
  Component* raw = component.get();
  components_.push_back(std::move(component));
  if (scene_ && scene_->isLive() && activeInHierarchy_) {
    Engine& e = Engine::Instance();
    if (!raw->awoken_) {
      raw->awoken_ = true;
      raw->Awake();
    }
    if (raw->enabled_ && activeInHierarchy_ && !raw->enabledCalled_) e.EnableComponent(raw);
  }
  return raw;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  bool parentActive = parent_ ? parent_->activeInHierarchy_ : true;
  bool was = activeInHierarchy_;
  bool now = parentActive && activeSelf_;
  if (was == now) return;
  bool live = scene_ && scene_->isLive();
  // The engine is told of a deactivation while the flags still say active, and of an activation
  // once they are refreshed. Under an inactive parent both `was` and `now` are false, so
  // SetActive(true) merely stores activeSelf_ until the parent comes on.
  if (!now && live) Engine::Instance().DeactivateTree(this);
  RefreshActive(parentActive);
  if (now && live) Engine::Instance().ActivateTree(this);
}

void GameObject::RefreshActive(bool parentActive) {
  activeInHierarchy_ = parentActive && activeSelf_;
  // A child switched off by its own flag stays inactive when its parent comes on: true && false.
  for (auto& child : children_) child->RefreshActive(activeInHierarchy_);
}

void GameObject::SetSceneRecursive(Scene* scene) {
  scene_ = scene;
  for (auto& child : children_) child->SetSceneRecursive(scene);
}

// Hands ownership to the caller: dropping the result destroys the object. It is empty when no list
// holds the object. scene_ keeps its old value until AttachTo sets it.
std::unique_ptr<GameObject> GameObject::Detach() {
  std::vector<std::unique_ptr<GameObject>>* list = nullptr;
  if (parent_ != nullptr) list = &parent_->children_;
  else if (scene_ != nullptr) list = &scene_->roots_;
  std::unique_ptr<GameObject> self;
  if (list != nullptr) {
    auto it = std::find_if(list->begin(), list->end(), [this](const auto& p) { return p.get() == this; });
    if (it != list->end()) {
      self = std::move(*it);
      list->erase(it);
    }
  }
  parent_ = nullptr;
  return self;
}

// A parent takes precedence: its scene is used and `scene` is ignored. Without a parent, `scene`
// must not be null.
void GameObject::AttachTo(std::unique_ptr<GameObject> self, GameObject* parent, Scene* scene, int index) {
  parent_ = parent;
  auto& list = parent ? parent->children_ : scene->roots_;
  // With three entries, index 1 inserts before the second, 3 at the end, and -1 or 4 append.
  if (index < 0 || index > static_cast<int>(list.size())) list.push_back(std::move(self));
  else list.insert(list.begin() + index, std::move(self));
  SetSceneRecursive(parent ? parent->scene_ : scene);
  RefreshActive(parent ? parent->activeInHierarchy_ : true);
  transform_->MarkWorldDirty();
}

namespace {

// Walks depth first, an object before its children; an inactive object hides its whole subtree.
// With firstOnly, `out` must start empty, since anything in it ends the walk.
void FindAll(GameObject* o, std::string_view tag, std::vector<GameObject*>& out, bool firstOnly) {
  if (!o->activeInHierarchy()) return;
  if (o->CompareTag(tag)) {
    out.push_back(o);
    if (firstOnly) return;
  }
  for (const auto& c : o->children()) {
    FindAll(c.get(), tag, out, firstOnly);
    if (firstOnly && !out.empty()) return;
  }
}

GameObject* FindByName(GameObject* o, std::string_view name) {
  if (!o->activeInHierarchy()) return nullptr;
  if (o->name() == name) return o;
  for (const auto& c : o->children()) {
    if (GameObject* f = FindByName(c.get(), name)) return f;
  }
  return nullptr;
}

}  // namespace

GameObject* GameObject::Find(std::string_view name) {
  for (Scene* s : SceneManager::LiveScenes()) {
    for (GameObject* root : s->GetRootGameObjects()) {
      if (GameObject* f = FindByName(root, name)) return f;
    }
  }
  return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
  std::vector<GameObject*> out;
  for (Scene* s : SceneManager::LiveScenes()) {
    for (GameObject* root : s->GetRootGameObjects()) {
      FindAll(root, tag, out, true);
      if (!out.empty()) return out.front();
    }
  }
  return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
  std::vector<GameObject*> out;
  for (Scene* s : SceneManager::LiveScenes()) {
    for (GameObject* root : s->GetRootGameObjects()) FindAll(root, tag, out, false);
  }
  return out;
}

// ---- copies ----

GameObject* GameObject::CopyTree(const GameObject& original, HandleCopyScope& scope, Scene* scene) {
  std::unique_ptr<GameObject> copy(new GameObject(original.name_));
  GameObject* raw = copy.get();
  raw->tag_ = original.tag_;
  raw->layer_ = original.layer_;
  // activeInHierarchy_ is not copied: AttachTo works it out from the new parent once the tree is
  // complete.
  raw->activeSelf_ = original.activeSelf_;
  raw->scene_ = scene;
  scope.Map(const_cast<GameObject*>(&original), raw);
  raw->components_.reserve(original.components_.size());
  raw->children_.reserve(original.children_.size());
  for (const auto& c : original.components_) {
    // Parts already waiting to be destroyed are left out, so they get no entry in the map either.
    if (c->destroyRequested()) continue;
    std::unique_ptr<Component> cc = c->cloner_(*c);
    // Component's copy constructor does not carry the owner over, so it is set here.
    cc->gameObject_ = raw;
    cc->cloner_ = c->cloner_;
    scope.Map(c.get(), cc.get());
    if (c.get() == original.transform_) raw->transform_ = static_cast<Transform*>(cc.get());
    raw->components_.push_back(std::move(cc));
  }
  for (const auto& child : original.children_) {
    if (child->destroyRequested()) continue;
    GameObject* cc = CopyTree(*child, scope, scene);
    cc->parent_ = raw;
    raw->children_.push_back(std::unique_ptr<GameObject>(cc));
  }
  return copy.release();
}

GameObject* GameObject::CopyInto(const GameObject* original, Transform* parent) {
  if (original == nullptr) {
    Log::Error("Instantiate called with no original");
    return nullptr;
  }
  Scene* scene = parent ? parent->gameObject()->scene() : SceneManager::GetActiveScene();
  GameObject* copy;
  {
    HandleCopyScope scope;
    copy = CopyTree(*original, scope, scene);
    // Runs after the last object is copied, because a handle may point at something copied later
    // than itself.
    scope.Remap();
  }
  // Only the root is renamed: "Coin" becomes "Coin(Clone)", while its children keep their names.
  copy->SetName(original->name() + "(Clone)");
  copy->AttachTo(std::unique_ptr<GameObject>(copy), parent ? parent->gameObject() : nullptr, scene);
  return copy;
}

namespace {

// Separate from CopyInto so that Instantiate can set the pose before ActivateTree runs.
void Start(GameObject* copy) {
  if (copy->scene() && copy->scene()->isLive() && copy->activeInHierarchy()) Engine::Instance().ActivateTree(copy);
}

}  // namespace

GameObject* Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays) {
  GameObject* copy = GameObject::CopyInto(original, parent);
  if (copy == nullptr) return nullptr;
  // Gives the copy the original's position and rotation under its new parent; with no parent the
  // flag has no effect.
  if (worldPositionStays && parent != nullptr) {
    copy->transform()->SetPositionAndRotation(original->transform()->position(), original->transform()->rotation());
  }
  Start(copy);
  return copy;
}

GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
  GameObject* copy = GameObject::CopyInto(original, parent);
  if (copy == nullptr) return nullptr;
  copy->transform()->SetPositionAndRotation(position, rotation);
  Start(copy);
  return copy;
}

void DontDestroyOnLoad(GameObject* object) {
  if (object == nullptr) return;
  if (object->parentObject() != nullptr) {
    Log::Warn("DontDestroyOnLoad works on root objects only; '{}' has a parent", object->name());
    return;
  }
  Scene* keep = SceneManager::persistentScene();
  if (object->scene() == keep) return;
  // Detach finds the root list through scene_, so it comes before AttachTo, which switches the
  // subtree to the persistent scene. The move itself does not call ActivateTree.
  std::unique_ptr<GameObject> self = object->Detach();
  if (!self) return;
  object->AttachTo(std::move(self), nullptr, keep);
}

}  // namespace engine
