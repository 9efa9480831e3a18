#pragma once
// Base of everything in a scene. Each object has a slot in a registry so that
// handles can tell, cheaply and safely, whether their target still exists.
#include <cstdint>
#include <string>

namespace engine {

class Object {
 public:
  Object();
  // A copy is a new object with a new id.
  Object(const Object& other);
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  int GetInstanceID() const { return static_cast<int>(slot_); }
  uint32_t slot() const { return slot_; }
  uint32_t generation() const { return generation_; }

  // Marks the object for destruction at the end of the frame, or after
  // `delay` seconds of scaled time. Null is ignored.
  static void Destroy(Object* object, float delay = 0.0f);
  // Destroys at once. Only for objects no frame is iterating (templates, tests).
  static void DestroyImmediate(Object* object);

  bool destroyRequested() const { return destroyRequested_; }

  // True while the object behind (slot, generation) exists.
  static bool IsAlive(uint32_t slot, uint32_t generation);

 protected:
  friend class Engine;
  friend class GameObject;
  bool destroyRequested_ = false;

 private:
  void Register();
  uint32_t slot_ = 0;
  uint32_t generation_ = 0;
};

}  // namespace engine
