#pragma once
// Keeps a 3D box collider the size of its UI rectangle (depth 1).
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace engine {
class BoxCollider;
class RectTransform;
}  // namespace engine

class UIBoxCollider : public engine::Component {
 public:
  void Awake() override;
  void Update() override;

 private:
  engine::Handle<engine::BoxCollider> box;
  engine::Handle<engine::RectTransform> t;
};
