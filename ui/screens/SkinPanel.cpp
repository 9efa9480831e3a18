#include "ui/screens/SkinPanel.h"

#include "ads/AdRequests.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "game/Const.h"
#include "game/PlayerData.h"
#include "ui/screens/ScreenKit.h"
#include "ui/screens/SkinItem.h"
#include "ui/screens/ViewScroll.h"
#include "engine/input/Input.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/hud/BackKey.h"

using namespace engine;

namespace {
constexpr float kPopDelay = 0.1f;
constexpr float kPopTime = 0.3f;
constexpr float kPopGap = 0.05f;
}  // namespace

namespace {
constexpr float kUnaffordableAlpha = 0.45f;
const Color kShortColour = Color::FromBytes(214, 48, 49);

// A price the player cannot pay is shown faded.
void ShowAffordable(Button* button, bool affordable) {
  if (button == nullptr) return;
  auto* group = button->GetComponent<CanvasGroup>();
  if (group == nullptr) group = button->gameObject()->AddComponent<CanvasGroup>();
  const float alpha = affordable ? 1.0f : kUnaffordableAlpha;
  // Update comes through here every frame, so the alpha is written only when it changes.
  if (group->alpha() != alpha) group->SetAlpha(alpha);
}
}  // namespace

void SkinPanel::Update() {
  const int coins = PlayerData::GetInstance()->Coin();
  ShowAffordable(btn_Unlock500Skin.get(), coins >= kCommonPrice);
  ShowAffordable(btn_Unlock1000Skin.get(), coins >= kRarePrice);
  hud::PressOnBackKey(btn_Close.get());
}

SkinItem* SkinPanel::currentItem() const { return curSkinItem.get(); }
bool SkinPanel::isUnlocking() const { return static_cast<bool>(unlockWinner_); }

void SkinPanel::Awake() { Init(); }

void SkinPanel::Init() {
  if (initialised_) return;
  initialised_ = true;
  if (Transform* view = transform()->Find("SkinScrowView")) {
    viewScroll = view->gameObject()->GetComponent<ViewScroll>();
  } else {
    Log::Error("{}: no child 'SkinScrowView'", name());
  }
  skinItems.clear();
  if (Transform* pages = SkinContent.get()) {
    for (int p = 0; p < pages->childCount(); ++p) {
      Transform* page = pages->GetChild(p);
      if (page->childCount() == 0) continue;
      Transform* cells = page->GetChild(0);
      for (int c = 0; c < cells->childCount(); ++c) {
        SkinItem* item = cells->GetChild(c)->gameObject()->GetComponent<SkinItem>();
        if (item == nullptr) continue;
        skinItems.emplace_back(item);
        item->Init(this);
        item->CheckLocked();
      }
    }
  } else {
    Log::Error("{}: no SkinContent", name());
  }
  BindClick(btn_Close.get(), this, &SkinPanel::OnClickBtnClose);
  BindClick(btn_Unlock500Skin.get(), this, &SkinPanel::OnClickBtnUnlock500Skin);
  BindClick(btn_Unlock1000Skin.get(), this, &SkinPanel::OnClickBtnUnlock1000Skin);
  for (const auto& b : btns_GetCoin) BindClick(b.get(), this, &SkinPanel::OnClickBtnGetCoin);
  if (Text* t = hintText.get()) {
    hint_ = t->text();
    hintColour_ = t->color();
  }
}

void SkinPanel::OnEnable() {
  // A closing slide may still be running if the shop is reopened quickly; it must not pull against
  // this one or hide the panel at its end.
  Tweens::Kill(transform());
  Tweens::LocalMove(transform(), Vector3::zero(), kSlideTime)->SetEase(Ease::OutBack);
  const bool ready = ads::RewardedVideoReady();  // decided once per showing
  for (const auto& b : btns_GetCoin) screens::SetShown(b.get(), ready);
  StartRoutine(ShowItem());
  CheckCommonButtonShow();
  CheckRareButtonShow();
  // The skin in use is framed, whatever was framed when the shop last closed.
  Init();
  const int inUse = PlayerData::GetInstance()->CurSkinIndex();
  if (!unlockWinner_ && inUse >= 0 && inUse < static_cast<int>(skinItems.size())) {
    SetKuang(skinItems[static_cast<size_t>(inUse)].get());
  }
}

void SkinPanel::OnDisable() {
  // Its routine stops with the shop; the next showing starts from the hint.
  missingRoutine_ = 0;
  RestoreHint();
  // Hidden some other way than the close button: the purchase still completes.
  if (unlockWinner_) FinishUnlock();
  ads::Withdraw(MoPubAdUnit::RewardedVideoAdUnits);
}

// Starting at kItemsPerPage leaves out the common page. Init runs first, so the list can be asked
// for before the shop has been shown.
std::vector<SkinItem*> SkinPanel::GetLockedItems() {
  Init();
  std::vector<SkinItem*> locked;
  for (size_t i = kItemsPerPage; i < skinItems.size(); ++i) {
    SkinItem* item = skinItems[i].get();
    if (item == nullptr) continue;
    // A cell refreshes itself only when the shop is shown; a skin won since
    // (at the prize machine) must not be offered again.
    item->CheckLocked();
    if (item->hasLocked) locked.push_back(item);
  }
  return locked;
}

void SkinPanel::SetKuang(SkinItem* skinItem) {
  // The old frame goes off before the new one comes on, so one cell at a time is framed. Null just
  // clears the selection.
  if (SkinItem* shown = curSkinItem.get(); shown != nullptr && shown != skinItem) shown->ShowKuang(false);
  curSkinItem = skinItem;
  if (skinItem != nullptr) skinItem->ShowKuang(true);
}

// Pops in the cells of the current page one after another: page 1 covers items 6 to 11. With six
// cells, the last starts 0.1 + 5 * 0.05 = 0.35 s after the showing. Handles are kept because a
// cell may be gone after a wait.
Routine SkinPanel::ShowItem() {
  const int page = viewScroll ? viewScroll->curScollIndex : 0;
  std::vector<Handle<SkinItem>> cells;
  for (int i = page * kItemsPerPage; i < (page + 1) * kItemsPerPage && i < static_cast<int>(skinItems.size()); ++i) {
    cells.push_back(skinItems[static_cast<size_t>(i)]);
  }
  for (const auto& cell : cells) {
    if (SkinItem* c = cell.get()) {
      Tweens::Kill(c->transform());
      // All shrink before the first wait, or the later cells would stand at full size until their
      // turn.
      c->transform()->SetLocalScale(Vector3::zero());
    }
  }
  co_await Wait(kPopDelay);
  for (const auto& cell : cells) {
    if (SkinItem* c = cell.get()) Tweens::Scale(c->transform(), Vector3::one(), kPopTime)->SetEase(Ease::OutBack);
    co_await Wait(kPopGap);
  }
}

void SkinPanel::OnClickBtnClose() {
  // A purchase under way is already bought: it shows at once.
  if (unlockWinner_) FinishUnlock();
  Handle<GameObject> self(gameObject());
  Tweens::Kill(transform());
  Tweens::LocalMove(transform(), Vector3(0.0f, kHiddenY, 0.0f), kSlideTime)->SetEase(Ease::InBack)->OnComplete([self] {
    if (GameObject* o = self.get()) o->SetActive(false);
  });
}

void SkinPanel::OnClickBtnUnlock500Skin() { Purchase(kCommonPrice, 0, kItemsPerPage); }

void SkinPanel::OnClickBtnUnlock1000Skin() { Purchase(kRarePrice, kItemsPerPage, PlayerData::maxSkinNum); }

void SkinPanel::Purchase(int price, int startIndex, int endIndex) {
  PlayerData* data = PlayerData::GetInstance();
  Button* button = price == kRarePrice ? btn_Unlock1000Skin.get() : btn_Unlock500Skin.get();
  if (data->Coin() < price && button != nullptr && !unlockWinner_) {
    ShowShortOf(button, price - data->Coin());
    return;
  }
  if (data->Coin() < price || unlockWinner_) return;
  // The frame hops over the page of the kind bought, so the player sees it.
  if (ViewScroll* pager = viewScroll.get()) pager->ShowPage(startIndex / kItemsPerPage);
  SetPurchasesUsable(false);  // until the frame has stopped
  unlockPrice_ = price;
  unlockRoutine_ = StartRoutine(UnlockRandomSkin(startIndex, endIndex));
}

void SkinPanel::ShowShortOf(Button* price, int missing) {
  // The price shakes its head.
  Tweens::Kill(price->transform(), true);
  Tweens::PunchPosition(price->transform(), Vector3(24.0f, 0.0f, 0.0f), 0.4f, 8, 0.6f);
  if (missingRoutine_ != 0) StopRoutine(missingRoutine_);
  missingRoutine_ = StartRoutine(SayMissing(missing));
  // A video loaded since the shop opened is offered now: it is what pays for the rest.
  if (!ads::RewardedVideoReady()) return;
  for (const auto& b : btns_GetCoin) {
    Button* offer = b.get();
    if (offer == nullptr) continue;
    screens::SetShown(offer, true);
    Tweens::Kill(offer->transform(), true);
    Tweens::PunchScale(offer->transform(), Vector3(0.12f, 0.12f, 0.0f), 0.5f, 6, 0.5f);
  }
}

Routine SkinPanel::SayMissing(int missing) {
  if (Text* t = hintText.get()) {
    t->SetText("Need " + std::to_string(missing) + (missing == 1 ? " more coin" : " more coins"));
    t->SetColor(kShortColour);
  }
  co_await Wait(kMissingShown);
  missingRoutine_ = 0;
  RestoreHint();
}

void SkinPanel::RestoreHint() {
  if (Text* t = hintText.get()) {
    t->SetText(hint_);
    t->SetColor(hintColour_);
  }
}

Routine SkinPanel::UnlockRandomSkin(int startIndex, int endIndex) {
  std::vector<Handle<SkinItem>> candidates;
  for (int i = startIndex; i < endIndex && i < static_cast<int>(skinItems.size()); ++i) {
    if (SkinItem* item = skinItems[static_cast<size_t>(i)].get(); item != nullptr && item->hasLocked) {
      candidates.emplace_back(item);
    }
  }
  const int count = static_cast<int>(candidates.size());
  // The buttons only show while a kind has a locked skin; should the cells
  // disagree, nothing is bought.
  if (count == 0) {
    FinishUnlock();
    co_return;
  }
  const int k = Random::Range(0, count);
  // Bought now, shown when the frame stops: the hop is only a show, and a
  // game ended during it must find the skin paid for and owned.
  if (!PlayerData::GetInstance()->BuySkin(candidates[static_cast<size_t>(k)]->skinIndex, unlockPrice_)) {
    FinishUnlock();
    co_return;
  }
  unlockWinner_ = candidates[static_cast<size_t>(k)];
  for (int lap = 0; lap < kLaps; ++lap) {
    for (const auto& candidate : candidates) {
      SetKuang(candidate.get());
      co_await Wait(kHopTime);
    }
  }
  for (int i = 0; i <= k; ++i) {
    SetKuang(candidates[static_cast<size_t>(i)].get());
    co_await Wait(kHopTime);
  }
  unlockRoutine_ = 0;
  FinishUnlock();
}

void SkinPanel::FinishUnlock() {
  if (unlockRoutine_ != 0) {
    StopRoutine(unlockRoutine_);
    unlockRoutine_ = 0;
  }
  Handle<SkinItem> winner = unlockWinner_;
  // Emptied before the unlock, so the purchase no longer counts as under way and a later close or
  // hide can't award it again.
  unlockWinner_.Reset();
  if (SkinItem* item = winner.get()) item->Unlock();
  SetPurchasesUsable(true);
  CheckCommonButtonShow();
  CheckRareButtonShow();
}

void SkinPanel::SetPurchasesUsable(bool usable) {
  // Both, and greyed: one purchase at a time, and a button that would
  // ignore a tap says so.
  for (Button* b : {btn_Unlock500Skin.get(), btn_Unlock1000Skin.get()}) {
    if (b != nullptr) b->SetInteractable(usable);
  }
}

void SkinPanel::OnClickBtnGetCoin() { ads::AskForRewardedVideo(Const::REWARD_GET150COIN); }

void SkinPanel::CheckCommonButtonShow() {
  screens::SetShown(btn_Unlock500Skin.get(), !CheckAllSkinUnlocked(0, kItemsPerPage - 1));
}

void SkinPanel::CheckRareButtonShow() {
  screens::SetShown(btn_Unlock1000Skin.get(), !CheckAllSkinUnlocked(kItemsPerPage, PlayerData::maxSkinNum - 1));
}

// Here endIndex is included, unlike in Purchase, hence the - 1 at both callers. An index past the
// end of the saved list counts as locked, as it does in SkinItem::CheckLocked.
bool SkinPanel::CheckAllSkinUnlocked(int startIndex, int endIndex) const {
  const std::vector<int>& unlocked = PlayerData::GetInstance()->UnlockedSkinIndexs;
  for (int i = startIndex; i <= endIndex; ++i) {
    if (i >= static_cast<int>(unlocked.size()) || unlocked[static_cast<size_t>(i)] == 0) return false;
  }
  return true;
}
