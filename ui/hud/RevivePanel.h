#pragma once
// The revive offer after a fall: a rewarded video for a revive, a skip
// button that appears after 2 s, and a 7 s countdown that gives up.
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

namespace engine {
class Button;
class Image;
}  // namespace engine

class RevivePanel : public engine::Component {
 public:
  static constexpr float kCountDownTime = 7.0f;
  static constexpr float kSkipDelay = 2.0f;

  engine::Handle<engine::Image> img_CountDown;
  engine::Handle<engine::Button> btn_Revive;
  engine::Handle<engine::Button> btn_Skip;  // its object also carries its text

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  void OnClickBtnRevive();
  void OnClickBtnSkip();

 private:
  engine::Routine ShowSkipLater();
  float skipTextAlpha_ = 1.0f;  // the skip text's own alpha, faded up to
};
