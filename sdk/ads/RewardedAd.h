#pragma once
// A rewarded video of the mobile-ads plugin. Watched to its end it raises
// OnUserEarnedReward, then closes (by itself when the network auto-closes,
// else when the close button is tapped); closed early it pays nothing. A
// network set to (rewardAfterClose) raises the reward after the close instead.
// Callbacks arrive on the ad network's worker thread.
#include "sdk/ads/AdEvent.h"
#include "sdk/ads/AdTypes.h"
#include "sdk/ads/LocalAdNetwork.h"

#include <memory>
#include <string>

namespace sdk {

class RewardedAd : private detail::AdClient {
 public:
  explicit RewardedAd(std::string adUnitId);
  ~RewardedAd();
  RewardedAd(const RewardedAd&) = delete;
  RewardedAd& operator=(const RewardedAd&) = delete;

  void LoadAd(const AdRequest& request);
  bool IsLoaded() const;
  // Raises OnAdFailedToShow unless loaded.
  void Show();
  void Destroy();

  const std::string& adUnitId() const { return unitId_; }

  AdEvent<> OnAdLoaded;
  AdEvent<const AdErrorEventArgs&> OnAdFailedToLoad;
  AdEvent<> OnAdOpening;
  AdEvent<const AdErrorEventArgs&> OnAdFailedToShow;
  AdEvent<const Reward&> OnUserEarnedReward;
  AdEvent<> OnAdClosed;

 private:
  void Deliver(const detail::AdCallback& callback) override;

  std::string unitId_;
  std::shared_ptr<detail::AdSlot> slot_;
};

}  // namespace sdk
