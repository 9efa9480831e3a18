#pragma once
// An AdMob rewarded video. Only the earned-reward callback grants anything;
// it may come before or after the close.
#include "ads/AdElement.h"
#include "sdk/ads/RewardedAd.h"

#include <memory>

class AdMobReward : public AdElement {
 public:
  std::unique_ptr<sdk::RewardedAd> rewardedAd;  // none before the first request

  void ReqestReward(const std::string& adUnitId);

 protected:
  void OnReq() override;
  void OnShow() override;

 private:
  void HandleRewardedAdLoaded();
  void HandleRewardedAdFailedToLoad() {}
  void HandleRewardedAdOpening();
  void HandleRewardedAdFailedToShow();
  void HandleUserEarnedReward();
  void HandleRewardedAdClosed();

  std::shared_ptr<void> current_;  // alive while rewardedAd is this request's ad
};
