#pragma once
// The end of a reward level: banks the level's coins once, or fivefold for a
// video, then goes straight on to the next level.
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

class RewardLevelFinishPanel : public engine::Component {
 public:
  static constexpr int kVideoMultiple = 5;
  static constexpr float kSkipDelay = 2.0f;
  static constexpr float kLeaveDelay = 1.5f;

  engine::Handle<engine::Button> btn_Skip;
  engine::Handle<engine::Button> btn_Claim;
  engine::Handle<engine::Button> btn_ClaimQuituple;
  engine::Handle<engine::Text> text_Coin;
  engine::Handle<engine::Transform> coinImageTrans;  // the coins fly from here

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  engine::Routine ShowButtons();
  void OnClickBtnClaim();
  void OnClickBtnClaimQuituple();
  void GetQuitupleCoin();
  void CoinGet(int coinMultiple);
  engine::Routine NextLevel();

  bool leaving_ = false;  // the 1.5 s are over: leave at this frame's LateUpdate
  bool paid_ = false;     // a showing pays once, whichever way comes first
};
