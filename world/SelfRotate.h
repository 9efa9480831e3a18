#pragma once
// Spins its object about its forward axis at 90 degrees per second.
#include "engine/core/GameObject.h"

class SelfRotate : public engine::Component {
 public:
  void Update() override;
};
