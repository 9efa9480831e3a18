#pragma once
// A coin pickup: spins about its own vertical axis; its first child, named
// "Coin", is the trigger the runner collects it by.
#include "engine/core/GameObject.h"

class Coin : public engine::Component {
 public:
  void Awake() override;
  void Update() override;
};
