#pragma once
// The coin counter that no screen hides: it counts up or down to every new
// balance, a little after the balance changed (coins fly in meanwhile).
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/tween/Tween.h"

#include <memory>
#include <string>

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

  // Counts to curCoin, a little later, from the number shown when the count
  // begins; the count it meets running gives way to it, so the last one
  // started ends last and leaves its value.
  void ChangeCoin(int curCoin);

 private:
  int ReadShown(const std::string& text) const;

  int coinListener_ = 0;
  std::weak_ptr<engine::Tween> counting_;  // the count now writing the text
};
