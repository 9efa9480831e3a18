#pragma once
// A full-screen ad of the mobile-ads plugin, good for one show per load.
// While it is up the game is suspended and told it is paused; its close
// button appears after the network's close delay. Callbacks arrive on the ad
// network's worker thread.
#include "sdk/ads/AdEvent.h"
#include "sdk/ads/AdTypes.h"
#include "sdk/ads/LocalAdNetwork.h"

#include <memory>
#include <string>

namespace sdk {

class InterstitialAd : private detail::AdClient {
 public:
  explicit InterstitialAd(std::string adUnitId);
  ~InterstitialAd();
  InterstitialAd(const InterstitialAd&) = delete;
  InterstitialAd& operator=(const InterstitialAd&) = delete;

  void LoadAd(const AdRequest& request);
  bool IsLoaded() const;
  // Shows nothing (and says so in the log) unless loaded.
  void Show();
  void Destroy();

  const std::string& adUnitId() const { return unitId_; }

  AdEvent<> OnAdLoaded;
  AdEvent<const AdErrorEventArgs&> OnAdFailedToLoad;
  AdEvent<> OnAdOpening;
  AdEvent<> OnAdClosed;
  AdEvent<> OnAdLeavingApplication;

 private:
  void Deliver(const detail::AdCallback& callback) override;

  std::string unitId_;
  std::shared_ptr<detail::AdSlot> slot_;
};

}  // namespace sdk
