#pragma once
// A behaviour attached to a GameObject. The engine calls the lifecycle
// methods; a component is copied by its copy constructor when its object is
// instantiated, so hold references to other objects in Handle<T>.
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

class GameObject;
class Transform;
class Collider;    // engine/physics
struct Collision;  // engine/physics

class Component : public Object {
 public:
  Component() = default;
  Component(const Component& other);
  ~Component() override;

  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;
  const std::string& name() const;
  const std::string& tag() const;
  bool CompareTag(const std::string& tag) const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled, on an object that is active in a live scene, and past OnEnable.
  bool isActiveAndEnabled() const { return enabledCalled_; }

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  // Timed routines; all are stopped when this component is disabled or destroyed.
  int StartRoutine(Routine routine);
  void StopRoutine(int id);
  void StopAllRoutines();

  // Lifecycle, called by the engine. A component that does not override
  // Update, LateUpdate or FixedUpdate is called there once: the base tells
  // the engine to leave it out of that list from then on.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() { notOverridden_ |= kNoUpdate; }
  virtual void LateUpdate() { notOverridden_ |= kNoLateUpdate; }
  virtual void FixedUpdate() { notOverridden_ |= kNoFixedUpdate; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}

  // Physics callbacks (engine/physics raises them on both objects).
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  virtual void OnCollisionExit(const Collision& /*collision*/) {}
  virtual void OnTriggerEnter(Collider* /*other*/) {}
  virtual void OnTriggerStay(Collider* /*other*/) {}
  virtual void OnTriggerExit(Collider* /*other*/) {}

  using Cloner = std::unique_ptr<Component> (*)(const Component&);

 private:
  friend class GameObject;
  friend class Engine;
  GameObject* gameObject_ = nullptr;
  Cloner cloner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool enabledCalled_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  static constexpr uint8_t kNoFixedUpdate = 1, kNoUpdate = 2, kNoLateUpdate = 4;
  uint8_t notOverridden_ = 0;  // the same for every copy: it is the class's
  // The per-frame methods class T leaves to the base, known when it is
  // added, so that it and its copies go into no list they would leave after
  // one empty call.
  template <class T>
  static constexpr uint8_t LeftToBase() {
    uint8_t bits = 0;
    if constexpr (std::is_same_v<decltype(&T::Update), void (Component::*)()>) bits |= kNoUpdate;
    if constexpr (std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) bits |= kNoLateUpdate;
    if constexpr (std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) bits |= kNoFixedUpdate;
    return bits;
  }
  // Where this component sits in the engine's lists (-1: not in it).
  int listSlots_[4] = {-1, -1, -1, -1};
};

}  // namespace engine
