#pragma once
// An AdMob rewarded video. Only the earned-reward callback grants anything;
// it may come before or after the close, also after the next request.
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
  // The reward is heard through its own token, which outlives a replacement:
  // a video that was shown may report its reward after its close, even after
  // the next request, and that reward is the player's. The shown video is
  // kept until another one is shown.
  std::shared_ptr<void> rewardToken_;
  bool shown_ = false;  // rewardedAd was put on screen
  std::unique_ptr<sdk::RewardedAd> lastShown_;
  std::shared_ptr<void> lastShownReward_;
};
