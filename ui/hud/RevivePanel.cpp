/*
 * Offers a revive for a limited time, then gives way to the restart panel. The ring's fill is the
 * countdown itself: OnEnable fills it, Update empties it, and at zero Update takes the same path
 * as a press on skip.
 */
#include "ui/hud/RevivePanel.h"

#include "ads/AdRequests.h"
#include "ads/MoPubAdUnit.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITweens.h"
#include "game/Const.h"
#include "game/UIManager.h"

using namespace engine;

void RevivePanel::Awake() {
  BindClick(btn_Skip.get(), this, &RevivePanel::OnClickBtnSkip);
  BindClick(btn_Revive.get(), this, &RevivePanel::OnClickBtnRevive);
  if (Button* b = btn_Skip.get()) {
    // Read before the first fade touches it; a value taken in mid-fade would become the new
    // target.
    if (Text* t = b->GetComponent<Text>()) skipTextAlpha_ = t->alpha();
  }
  if (Button* b = btn_Revive.get()) {
    // Started once; it beats on across appearances.
    Tweens::Scale(b->transform(), Vector3(1.1f, 1.1f, 1.1f), 0.5f)->SetEase(Ease::Linear)->SetLoops(-1, LoopType::Yoyo);
  }
}

void RevivePanel::OnEnable() {
  if (Button* b = btn_Skip.get()) b->gameObject()->SetActive(false);
  StartRoutine(ShowSkipLater());
  if (Image* ring = img_CountDown.get()) ring->SetFillAmount(1.0f);
}

Routine RevivePanel::ShowSkipLater() {
  co_await Wait(kSkipDelay);
  Button* b = btn_Skip.get();
  if (b == nullptr) co_return;
  b->gameObject()->SetActive(true);
  if (Text* t = b->GetComponent<Text>()) UITweens::FadeIn(t, skipTextAlpha_, 1.0f);
}

void RevivePanel::Update() {
  Image* ring = img_CountDown.get();
  if (ring == nullptr) return;
  // Loses 1/7 of the ring per second: when the skip button appears at 2 s, about 0.71 is left.
  ring->SetFillAmount(ring->fillAmount() - Time::deltaTime / kCountDownTime);
  if (ring->fillAmount() <= 0.0f) OnClickBtnSkip();
}

void RevivePanel::OnDisable() {
  // A wish for a video or an interstitial that did not load in time would
  // otherwise pop up much later.
  ads::Withdraw(MoPubAdUnit::RewardedVideoAdUnits);
  ads::Withdraw(MoPubAdUnit::InterstitialAdUnits);
}

// Only asks for the video; nothing here hides the panel or stops the countdown.
void RevivePanel::OnClickBtnRevive() { ads::AskForRewardedVideo(Const::REWARD_REVIVE); }

void RevivePanel::OnClickBtnSkip() {
  // Hiding comes first because it runs OnDisable, which withdraws interstitials; one asked for
  // before this would be dropped at once.
  gameObject()->SetActive(false);
  if (UIManager* ui = UIManager::Instance.get()) ui->ShowPanel("RestartPanel", true);
  ads::ShowFirst(MoPubAdUnit::InterstitialAdUnits);
}
