#pragma once
// The skin shop: twelve skins on two pages (common, rare) in a paged scroll
// view. Unlocked skins are picked by a tap; locked ones are won at random by
// the two purchase buttons, after the selection frame hops over the
// candidates. Offers 150 coins per video when one is ready.
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"

#include <string>
#include <vector>

namespace engine {
class Button;
class Text;
}  // namespace engine

class SkinItem;
class ViewScroll;

enum class SkinType { Common = 0, Rare = 1 };

class SkinPanel : public engine::Component {
 public:
  static constexpr int kCommonPrice = 500;
  static constexpr int kRarePrice = 1000;
  static constexpr int kItemsPerPage = 6;
  static constexpr float kSlideTime = 0.5f;
  static constexpr float kHiddenY = -800.0f;  // where the shop waits while closed
  static constexpr float kHopTime = 0.1f;
  static constexpr int kLaps = 3;

  engine::Handle<engine::Button> btn_Close;
  engine::Handle<engine::Button> btn_Unlock500Skin;
  engine::Handle<engine::Button> btn_Unlock1000Skin;
  std::vector<engine::Handle<engine::Button>> btns_GetCoin;
  // Each child is a page; a page's first child holds its cells. Common first.
  engine::Handle<engine::Transform> SkinContent;
  // The line under the prices; a tap on one the player cannot pay says there
  // what is missing for a while.
  engine::Handle<engine::Text> hintText;
  static constexpr float kMissingShown = 2.5f;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  // The back key closes the shop as its close button does; prices the
  // player cannot pay look so.
  void Update() override;

  // Sets the shop up once; later calls do nothing.
  void Init();
  void SetKuang(SkinItem* skinItem);
  // The cells of the rare skins still locked, in skin order.
  std::vector<SkinItem*> GetLockedItems();

  // All cells, by skin index; empty until Init.
  const std::vector<engine::Handle<SkinItem>>& items() const { return skinItems; }
  SkinItem* currentItem() const;
  // True while a purchase's frame is still hopping.
  bool isUnlocking() const;

 private:
  engine::Routine ShowItem();
  void OnClickBtnClose();
  void OnClickBtnUnlock500Skin();
  void OnClickBtnUnlock1000Skin();
  void OnClickBtnGetCoin();
  void CheckCommonButtonShow();
  void CheckRareButtonShow();
  bool CheckAllSkinUnlocked(int startIndex, int endIndex) const;
  engine::Routine UnlockRandomSkin(int startIndex, int endIndex);
  void Purchase(int price, int startIndex, int endIndex);
  void SetPurchasesUsable(bool usable);
  // A price that cannot be paid: it shakes, the hint says what is missing,
  // and the coin video is offered when one is loaded.
  void ShowShortOf(engine::Button* price, int missing);
  engine::Routine SayMissing(int missing);
  void RestoreHint();
  // Ends a purchase: unlocks the winner, frees the buttons, re-checks them.
  void FinishUnlock();

  std::vector<engine::Handle<SkinItem>> skinItems;
  engine::Handle<ViewScroll> viewScroll;
  engine::Handle<SkinItem> curSkinItem;

  // The purchase under way: its winner (already bought and saved; the frame
  // still hops towards it) and its routine.
  engine::Handle<SkinItem> unlockWinner_;
  int unlockRoutine_ = 0;
  int unlockPrice_ = 0;
  int missingRoutine_ = 0;
  std::string hint_;  // the hint's own line, said again after the missing coins
  engine::Color hintColour_;
  bool initialised_ = false;
};
