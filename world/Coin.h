#pragma once
// A coin pickup: its first child, named "Coin", is the trigger the runner
// collects it by. The coin spins about its vertical axis: only its picture
// (a child named kModelName) when it has one, else the whole pickup.
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/math/Quaternion.h"

namespace engine {
class Renderer;
}

class Coin : public engine::Component {
 public:
  static constexpr const char* kModelName = "CoinModel";

  // The picture's angle about the pickup's vertical axis at that game time,
  // in degrees from 0 to 360: every coin shows the same.
  static float SpinAt(double time);

  void Awake() override;
  void Update() override;

 private:
  engine::Handle<engine::Transform> model_;
  engine::Handle<engine::Renderer> picture_;  // the model's: a coin nobody sees need not turn
  engine::Quaternion modelRest_ = engine::Quaternion::identity();
};
