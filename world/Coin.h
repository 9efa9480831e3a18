#pragma once
// A coin pickup: spins about its own vertical axis while a camera sees it;
// its first child, named "Coin", is the trigger the runner collects it by.
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace engine {
class Renderer;
}

class Coin : public engine::Component {
 public:
  void Awake() override;
  void Update() override;

 private:
  // What a camera would see of it; none: it spins regardless.
  engine::Handle<engine::Renderer> look_;
};
