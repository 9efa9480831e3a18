#pragma once
// Removes its object after exisTime seconds, or at once when no camera sees
// it any more.
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

#include <vector>

namespace engine {
class Renderer;
}

class SelfDesrtoy : public engine::Component {
 public:
  float exisTime = 5.0f;

  void Start() override;
  void LateUpdate() override;

 private:
  bool wasVisible_ = false;
  // Its renderers, gathered once: an effect does not grow new ones.
  std::vector<engine::Handle<engine::Renderer>> renderers_;
};
