#include "ui/screens/RewardLevelFinishPanel.h"

#include "ads/AdRequests.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "game/Const.h"
#include "game/GameController.h"
#include "game/GameEvents.h"
#include "game/PlayerData.h"
#include "ui/screens/ScreenKit.h"
#include "world/EffectManager.h"

#include <string>

using namespace engine;

void RewardLevelFinishPanel::Awake() {
  // Skip shares the claim's handler, since declining the video pays the same single amount.
  BindClick(btn_Skip.get(), this, &RewardLevelFinishPanel::OnClickBtnClaim);
  BindClick(btn_Claim.get(), this, &RewardLevelFinishPanel::OnClickBtnClaim);
  BindClick(btn_ClaimQuituple.get(), this, &RewardLevelFinishPanel::OnClickBtnClaimQuituple);
  if (GameController* gc = GameController::Instance.get()) {
    Handle<RewardLevelFinishPanel> self(this);
    gc->RewardLevelQuitupleCoins.Add([self] {
      // The handle turns null with the panel, so a late reward cannot reach a destroyed object.
      if (RewardLevelFinishPanel* p = self.get()) p->GetQuitupleCoin();
    });
  } else {
    Log::Error("{}: no GameController for the fivefold reward", name());
  }
}

void RewardLevelFinishPanel::OnEnable() {
  paid_ = false;
  leaving_ = false;
  PlayerData* data = PlayerData::GetInstance();
  if (Text* t = text_Coin.get()) t->SetText(std::to_string(data->CurLevelCoin));
  // Kept in the frame the level number was saved: a game left here banks it
  // (a reward level cannot be played again).
  data->KeepPendingPayout(data->CurLevelCoin);
  StartRoutine(ShowButtons());
}

// The interstitial the controller asked for at the level's end goes with this
// screen: one that came later would open over the next run.
void RewardLevelFinishPanel::OnDisable() {
  ads::Withdraw(MoPubAdUnit::InterstitialAdUnits);
  ads::Withdraw(MoPubAdUnit::RewardedVideoAdUnits);
}

Routine RewardLevelFinishPanel::ShowButtons() {
  screens::SetShown(btn_ClaimQuituple.get(), false);
  screens::SetShown(btn_Skip.get(), false);
  if (!ads::RewardedVideoReady()) {
    screens::SetShown(btn_Claim.get(), true);
    co_return;
  }
  screens::SetShown(btn_ClaimQuituple.get(), true);
  co_await Wait(kSkipDelay);
  // The reward may have been paid during the wait, and then there is nothing left to skip.
  if (!paid_) screens::SetShown(btn_Skip.get(), true);
}

void RewardLevelFinishPanel::OnClickBtnClaim() {
  screens::SetShown(btn_Claim.get(), false);
  screens::SetShown(btn_Skip.get(), false);
  screens::SetShown(btn_ClaimQuituple.get(), false);
  CoinGet(1);
}

// Only asks for the video; the coins follow through GetQuitupleCoin if the reward event comes.
void RewardLevelFinishPanel::OnClickBtnClaimQuituple() {
  ads::AskForRewardedVideo(Const::REWARD_GET_REWARDLEVEL_QUITUPLECOINS);
  screens::SetShown(btn_ClaimQuituple.get(), false);
}

void RewardLevelFinishPanel::GetQuitupleCoin() { CoinGet(kVideoMultiple); }

void RewardLevelFinishPanel::CoinGet(int coinMultiple) {
  // One pay-out per showing, whichever of claim, skip and reward comes first.
  if (paid_ || !isActiveAndEnabled()) return;
  paid_ = true;
  screens::SetShown(btn_Skip.get(), false);
  PlayerData* data = PlayerData::GetInstance();
  const int amount = coinMultiple * data->CurLevelCoin;
  data->PayOutLevel(amount);
  if (Text* t = text_Coin.get()) t->SetText(std::to_string(amount));  // five times over after a video
  GameEvents::RewardLevelBanked.Invoke(amount);
  if (EffectManager* fx = EffectManager::Instance.get()) {
    fx->ShowCoinGetEffect(amount, coinImageTrans ? coinImageTrans->position() : transform()->position());
  }
  StartRoutine(NextLevel());
}

// The leaving itself runs in LateUpdate, after the routine has ended: hiding
// our own object stops our routines, and must not end one mid-step.
Routine RewardLevelFinishPanel::NextLevel() {
  co_await Wait(kLeaveDelay);
  leaving_ = true;
}

void RewardLevelFinishPanel::LateUpdate() {
  if (!leaving_) return;
  leaving_ = false;
  if (GameController* gc = GameController::Instance.get()) gc->NextLevel();
  // Hiding comes last; it also runs OnDisable, which withdraws the rewarded video request.
  gameObject()->SetActive(false);
}
