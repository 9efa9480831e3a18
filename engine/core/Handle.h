#pragma once
// A reference to an object that reads as empty once the object is destroyed.
// Handles copied while Instantiate copies a subtree are recorded, and those
// that point into the original subtree are turned to the matching copy.
#include "engine/core/Object.h"

#include <cstdint>

namespace engine {

class HandleBase {
 public:
  HandleBase() = default;
  explicit HandleBase(Object* object) { Set(object); }
  HandleBase(const HandleBase& other);
  HandleBase& operator=(const HandleBase& other) {
    object_ = other.object_;
    slot_ = other.slot_;
    generation_ = other.generation_;
    return *this;
  }
  ~HandleBase();

  Object* GetObject() const { return object_ != nullptr && Object::IsAlive(slot_, generation_) ? object_ : nullptr; }
  void Set(Object* object) {
    object_ = object;
    slot_ = object ? object->slot() : 0;
    generation_ = object ? object->generation() : 0;
  }
  // The raw target, alive or not: used only to remap copies.
  Object* rawTarget() const { return object_; }

 private:
  Object* object_ = nullptr;
  uint32_t slot_ = 0;
  uint32_t generation_ = 0;
};

template <class T>
class Handle : public HandleBase {
 public:
  Handle() = default;
  Handle(T* object) : HandleBase(object) {}  // NOLINT: handles stand in for pointers
  Handle& operator=(T* object) {
    Set(object);
    return *this;
  }
  template <class U>
  Handle(const Handle<U>& other) : HandleBase(static_cast<T*>(other.get())) {}

  T* get() const { return static_cast<T*>(GetObject()); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Handle& other) const { return get() == other.get(); }
  bool operator==(const T* other) const { return get() == other; }
  void Reset() { Set(nullptr); }
};

// Collects the handles copied while a subtree is being copied.
class HandleCopyScope {
 public:
  HandleCopyScope();
  ~HandleCopyScope();
  HandleCopyScope(const HandleCopyScope&) = delete;
  HandleCopyScope& operator=(const HandleCopyScope&) = delete;

  void Map(Object* original, Object* copy);
  // Points every recorded handle whose target was copied at that copy.
  void Remap();

  struct Impl;

 private:
  Impl* impl_;
};

}  // namespace engine
