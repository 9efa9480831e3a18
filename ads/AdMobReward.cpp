#include "ads/AdMobReward.h"

#include "ads/AdMobCallback.h"
#include "ads/AdMobFactory.h"

void AdMobReward::OnReq() { ReqestReward(id); }

void AdMobReward::OnShow() {
  if (!isVisible || !rewardedAd) return;
  // A reward still owed for an older video would now be paid as this one's kind.
  lastShown_.reset();
  lastShownReward_.reset();
  shown_ = true;
  rewardedAd->Show();
}

void AdMobReward::ReqestReward(const std::string& adUnitId) {
  // The previous ad is dropped, not destroyed first; dropping it silences it,
  // all but the reward of one that was shown.
  if (rewardedAd && shown_) {
    lastShown_ = std::move(rewardedAd);
    lastShownReward_ = std::move(rewardToken_);
  }
  shown_ = false;
  current_ = std::make_shared<char>();
  rewardToken_ = std::make_shared<char>();
  rewardedAd = std::make_unique<sdk::RewardedAd>(adUnitId);
  rewardedAd->OnAdLoaded.Add(OnMainThread(this, current_, &AdMobReward::HandleRewardedAdLoaded));
  rewardedAd->OnAdFailedToLoad.Add(OnMainThread(this, current_, &AdMobReward::HandleRewardedAdFailedToLoad));
  rewardedAd->OnAdOpening.Add(OnMainThread(this, current_, &AdMobReward::HandleRewardedAdOpening));
  rewardedAd->OnAdFailedToShow.Add(OnMainThread(this, current_, &AdMobReward::HandleRewardedAdFailedToShow));
  rewardedAd->OnUserEarnedReward.Add(OnMainThread(this, rewardToken_, &AdMobReward::HandleUserEarnedReward));
  rewardedAd->OnAdClosed.Add(OnMainThread(this, current_, &AdMobReward::HandleRewardedAdClosed));
  rewardedAd->LoadAd(AdMobFactory::GetAdRequest());
}

void AdMobReward::HandleRewardedAdLoaded() { OnLoaded(); }
void AdMobReward::HandleRewardedAdOpening() { OnEventImpression(); }
// Reported as a close, so the element does not stay in Show after a video that never played.
void AdMobReward::HandleRewardedAdFailedToShow() { OnClose(); }
void AdMobReward::HandleUserEarnedReward() { OnRewardSucess(); }
void AdMobReward::HandleRewardedAdClosed() { OnClose(); }
