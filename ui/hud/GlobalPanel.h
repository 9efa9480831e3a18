#pragma once
// The coin counter that no screen hides: it counts up or down to every new
// balance, a little after the balance changed (coins fly in meanwhile).
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace engine {
class Text;
}

class GlobalPanel : public engine::Component {
 public:
  static constexpr float kCountDelay = 0.7f;
  static constexpr float kCountDuration = 1.0f;

  // Always a decimal integer; the scene starts it at one.
  engine::Handle<engine::Text> text_Coin;

  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

  // Counts from the number shown now to curCoin. Counters already running
  // are left alone: the last one started ends last and leaves its value.
  void ChangeCoin(int curCoin);

 private:
  int coinListener_ = 0;
};
