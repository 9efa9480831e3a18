#pragma once
// The prize machine screen: three diamonds, one egg each; the coins or the
// top-prize skin revealed; three more diamonds for a video; skip or close
// for the next level.
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

namespace engine {
class Button;
}  // namespace engine

class PrizeMachine;

class PrizeMachinePanel : public engine::Component {
 public:
  static constexpr int kDiamonds = 3;  // per showing and per refill
  static constexpr float kTopPrizeScale = 1.5f;
  static constexpr float kTopPrizeGrow = 0.5f;
  static constexpr float kHintDelay = 1.5f;
  static constexpr float kSkipDelay = 3.0f;
  static constexpr float kSkipFade = 0.3f;
  static constexpr float kDiamondTween = 0.3f;
  static constexpr float kTopPrizeDepth = 10.0f;

  engine::Handle<engine::GameObject> hasDiamond;
  engine::Handle<engine::GameObject> noDiamond;
  engine::Handle<engine::GameObject> coinGet;  // child "Text_CoinNum" shows the amount
  engine::Handle<engine::GameObject> hintImage;
  engine::Handle<engine::GameObject> topPrize;  // decoration, only when there is a top prize
  engine::Handle<engine::Transform> trans_TopPrizeLayout;
  engine::Handle<engine::GameObject> playerLayOutHightLight;
  engine::Handle<engine::Transform> trans_Diamonds;  // three slots; each slot's first child is its icon
  engine::Handle<engine::Button> btn_OpenPrize;
  engine::Handle<engine::Button> btn_GetDiamonds;
  engine::Handle<engine::Button> btn_Skip;
  engine::Handle<engine::Button> btn_Close;
  engine::Handle<PrizeMachine> prizeMachine;

  void Awake() override;
  void OnEnable() override;
  // The back key leaves the machine as its close button does.
  void Update() override;
  void OnDisable() override;

  int diamondsLeft() const { return curDiamondsNum; }
  engine::GameObject* topPrizeCopy() const { return curPlayerLayout.get(); }

 private:
  void OnClickBtnOpenPrize();
  void OnClickBtnGetDiamonds();
  void OnClickBtnSkip();
  void OnClickBtnClose();
  void GetDiamondReward();
  void UpdateDiamondsLayOut();
  engine::Routine ShowHint();
  engine::Routine ShowNoDiamond();
  void Reveal(int prize);
  bool PoolHasPrizes() const;

  engine::Handle<engine::GameObject> curPlayerLayout;
  int curDiamondsNum = 0;
  float skipAlpha_ = 1.0f;  // the skip graphic's own alpha, faded up to
};
