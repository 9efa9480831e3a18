#pragma once
// The level-complete screen: the chase characters of the set (caught ones
// ticked, the rest grey), the diamonds held and the level bonus, taken once
// or fivefold for a video. 1.5 s after the pay-out it leads to the next
// level, or to the prize machine when 3 or more diamonds are held.
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

#include <vector>

namespace engine {
class Button;
class Text;
}  // namespace engine

class NextPanel : public engine::Component {
 public:
  static constexpr int kBonus = 35;          // fewer than three of the set caught
  static constexpr int kFullSetBonus = 100;  // all three caught
  static constexpr int kVideoMultiple = 5;
  static constexpr float kSkipDelay = 2.0f;
  static constexpr float kSkipFade = 0.1f;
  static constexpr float kLeaveDelay = 1.5f;
  static constexpr int kDiamondsForPrizeMachine = 3;

  engine::Handle<engine::Button> btn_Skip;  // its object also carries the text that fades in
  engine::Handle<engine::Button> btn_ClaimQuintuple;
  engine::Handle<engine::Button> btn_Claim;  // also where the coins fly from
  engine::Handle<engine::Text> text_CurLevelCoin;
  engine::Handle<engine::Transform> trans_Diamonds;         // slots; each slot's first child is its icon
  engine::Handle<engine::Transform> trans_ChaseItemImages;  // child 0 decoration, then one slot per character
  // Picture template per chase-item kind, by the item's id - 1.
  std::vector<engine::Handle<engine::GameObject>> chaseItemImages;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  void ShowButtons();
  engine::Routine ShowBtnSkip(bool show);
  void OnClickBtnClaim();
  void OnClickBtnSkip();
  void OnClickBtnClaimQuintuple();
  void GetQuintupleCoin();
  void CoinGet(int coinGetNum);
  engine::Routine NextLevel();
  void UpdateChaseItemImages();
  void UpdateDiamondsLayOut();

  int chaseItemCoinNum = kBonus;
  std::vector<engine::Handle<engine::GameObject>> itemImages;
  bool leaving_ = false;        // the 1.5 s are over: leave at this frame's LateUpdate
  bool paid_ = false;           // a showing pays once, whichever way comes first
  float skipTextAlpha_ = 1.0f;  // the skip text's own alpha, faded up to
};
