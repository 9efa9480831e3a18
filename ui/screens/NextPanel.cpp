#include "ui/screens/NextPanel.h"

#include "ads/AdRequests.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITweens.h"
#include "game/Const.h"
#include "game/GameController.h"
#include "game/PlayerData.h"
#include "game/UIManager.h"
#include "ui/screens/ScreenKit.h"
#include "world/ChaseItem.h"
#include "world/ChaseItemManager.h"
#include "world/EffectManager.h"

#include <string>

using namespace engine;

namespace {
constexpr float kNotCaughtAlpha = 0.4f;
}  // namespace

namespace {
constexpr int kSetSize = 3;  // characters in one chase set
constexpr float kTickPop = 0.5f;
constexpr float kDiamondPop = 0.3f;
}  // namespace

void NextPanel::Awake() {
  if (GameController* gc = GameController::Instance.get()) {
    Handle<NextPanel> self(this);
    gc->QuitupleCoinReward.Add([self] {
      // The listener holds a handle and not a bare pointer, so a reward raised after the panel is
      // destroyed finds null and does nothing.
      if (NextPanel* p = self.get()) p->GetQuintupleCoin();
    });
  } else {
    Log::Error("{}: no GameController for the fivefold reward", name());
  }
  BindClick(btn_Skip.get(), this, &NextPanel::OnClickBtnSkip);
  BindClick(btn_ClaimQuintuple.get(), this, &NextPanel::OnClickBtnClaimQuintuple);
  BindClick(btn_Claim.get(), this, &NextPanel::OnClickBtnClaim);
  if (Button* b = btn_Skip.get()) {
    // Read here, before any fade has run, because a later reading could catch the text half faded
    // and make that its full alpha.
    if (Text* t = b->GetComponent<Text>()) skipTextAlpha_ = t->alpha();
  }
}

void NextPanel::OnEnable() {
  paid_ = false;
  leaving_ = false;
  PlayerData* data = PlayerData::GetInstance();
  chaseItemCoinNum = data->CurChaseItemIndex() < kSetSize ? kBonus : kFullSetBonus;
  if (Text* t = text_CurLevelCoin.get()) t->SetText(std::to_string(chaseItemCoinNum));
  // Kept in the frame the level number was saved: a game left here banks it.
  data->KeepPendingPayout(chaseItemCoinNum);
  UpdateChaseItemImages();
  UpdateDiamondsLayOut();
  ShowButtons();
}

void NextPanel::OnDisable() {
  ads::Withdraw(MoPubAdUnit::InterstitialAdUnits);
  ads::Withdraw(MoPubAdUnit::RewardedVideoAdUnits);
}

void NextPanel::UpdateChaseItemImages() {
  for (const auto& picture : itemImages) Object::Destroy(picture.get());
  itemImages.clear();
  Transform* slots = trans_ChaseItemImages.get();
  if (slots == nullptr) return;
  const int collected = PlayerData::GetInstance()->CurChaseItemIndex();
  const auto& items = ChaseItemManager::curItems;
  for (int i = 0; i < slots->childCount() - 1; ++i) {
    Transform* slot = slots->GetChild(i + 1);
    GameObject* picture = nullptr;
    ChaseItem* item = nullptr;
    if (i < static_cast<int>(items.size())) {
      if (GameObject* o = items[static_cast<size_t>(i)].get()) item = o->GetComponent<ChaseItem>();
    }
    if (item != nullptr && item->id >= 1 && item->id <= static_cast<int>(chaseItemImages.size())) {
      if (GameObject* tpl = chaseItemImages[static_cast<size_t>(item->id - 1)].get()) {
        picture = Instantiate(tpl, slot);
        picture->transform()->SetLocalPosition(Vector3::zero());
        itemImages.emplace_back(picture);
      }
    }
    Transform* tick = slot->Find("Image_Tick");
    if (i < collected) {
      if (tick == nullptr) continue;
      tick->gameObject()->SetActive(true);
      tick->SetAsLastSibling();  // drawn over the picture
      Tweens::Kill(tick, true);  // an unfinished pop would leave a smaller "current" scale
      Tweens::Scale(tick, Vector3::zero(), kTickPop)->SetEase(Ease::OutBack)->From();
    } else {
      if (picture != nullptr) {
        for (Image* image : picture->GetComponentsInChildren<Image>(true)) image->SetShader("UIEffect/ImageGray");
        // Grey alone leaves a white or black character as it was: faded, none looks caught.
        picture->AddComponent<CanvasGroup>()->SetAlpha(kNotCaughtAlpha);
      }
      if (tick != nullptr) tick->gameObject()->SetActive(false);
    }
  }
}

void NextPanel::UpdateDiamondsLayOut() {
  Transform* slots = trans_Diamonds.get();
  if (slots == nullptr) return;
  const int held = PlayerData::GetInstance()->DiamondNum;
  for (int i = 0; i < slots->childCount(); ++i) {
    Transform* slot = slots->GetChild(i);
    if (slot->childCount() == 0) continue;
    Transform* icon = slot->GetChild(0);
    // With 2 held, the icons of slots 0 and 1 show; holding more than there are slots simply shows
    // them all.
    const bool shown = i < held;
    icon->gameObject()->SetActive(shown);
    if (shown) {
      // The earlier pop is finished before the new one starts, since From() takes the icon's
      // present scale as its end.
      Tweens::Kill(icon, true);
      Tweens::Scale(icon, Vector3::zero(), kDiamondPop)->From();
    }
  }
}

void NextPanel::ShowButtons() {
  const bool ready = ads::RewardedVideoReady();  // decided once per showing
  screens::SetShown(btn_Claim.get(), !ready);
  screens::SetShown(btn_ClaimQuintuple.get(), ready);
  StartRoutine(ShowBtnSkip(ready));
}

Routine NextPanel::ShowBtnSkip(bool show) {
  screens::SetShown(btn_Skip.get(), false);
  // Without a video the claim button already pays the single bonus, so there is nothing to skip.
  if (!show) co_return;
  co_await Wait(kSkipDelay);
  if (paid_) co_return;  // nothing left to decline
  Button* b = btn_Skip.get();
  if (b == nullptr) co_return;
  b->gameObject()->SetActive(true);
  if (Text* t = b->GetComponent<Text>()) UITweens::FadeIn(t, skipTextAlpha_, kSkipFade);
}

void NextPanel::OnClickBtnClaim() {
  screens::SetShown(btn_Claim.get(), false);
  CoinGet(chaseItemCoinNum);
}

void NextPanel::OnClickBtnSkip() {
  screens::SetShown(btn_Skip.get(), false);
  // The fivefold button goes too, so no video can be asked for once the single bonus is taken.
  screens::SetShown(btn_ClaimQuintuple.get(), false);
  CoinGet(chaseItemCoinNum);
}

// Pays nothing by itself: the coins come through GetQuintupleCoin when the controller raises the
// reward. The skip button is left alone, so a video that brings no reward still leaves a way on.
void NextPanel::OnClickBtnClaimQuintuple() {
  screens::SetShown(btn_ClaimQuintuple.get(), false);
  ads::AskForRewardedVideo(Const::REWARD_GETQUITUPLECOIN);
}

// The bonus of 35 becomes 175, and the full-set 100 becomes 500.
void NextPanel::GetQuintupleCoin() { CoinGet(chaseItemCoinNum * kVideoMultiple); }

void NextPanel::CoinGet(int coinGetNum) {
  // One pay-out per showing: a reward after a claim, or a skip after the
  // reward, pays nothing and starts no second next level. A reward that
  // arrives with the screen gone pays nothing either.
  if (paid_ || !isActiveAndEnabled()) return;
  paid_ = true;
  screens::SetShown(btn_Skip.get(), false);
  // The card shows what was paid: five times the bonus after a video.
  if (Text* t = text_CurLevelCoin.get()) t->SetText(std::to_string(coinGetNum));
  if (EffectManager* fx = EffectManager::Instance.get()) {
    Vector3 from = btn_Claim ? btn_Claim->transform()->position() : transform()->position();
    fx->ShowCoinGetEffect(coinGetNum, from);
  }
  PlayerData::GetInstance()->PayOutLevel(coinGetNum);
  StartRoutine(NextLevel());
}

// The leaving itself runs in LateUpdate, after the routine has ended: hiding
// our own object stops our routines, and must not end one mid-step.
Routine NextPanel::NextLevel() {
  co_await Wait(kLeaveDelay);
  leaving_ = true;
}

void NextPanel::LateUpdate() {
  if (!leaving_) return;
  // Cleared first, so one pay-out leads on once.
  leaving_ = false;
  // The diamonds are only read here; the prize machine's panel sets them to zero when it opens.
  if (PlayerData::GetInstance()->DiamondNum >= kDiamondsForPrizeMachine) {
    if (UIManager* ui = UIManager::Instance.get()) ui->ShowPanel("PrizeMachinePanel", true);
  } else if (GameController* gc = GameController::Instance.get()) {
    gc->NextLevel();
  }
  gameObject()->SetActive(false);
}
