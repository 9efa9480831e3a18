#pragma once
// Removes its object after exisTime seconds, or at once when no camera sees
// it any more.
#include "engine/core/GameObject.h"

class SelfDesrtoy : public engine::Component {
 public:
  float exisTime = 5.0f;

  void Start() override;
  void LateUpdate() override;

 private:
  bool wasVisible_ = false;
};
