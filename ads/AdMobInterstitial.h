#pragma once
// A full-screen AdMob interstitial, good for one show per load.
#include "ads/AdElement.h"
#include "sdk/ads/InterstitialAd.h"

#include <memory>

class AdMobInterstitial : public AdElement {
 public:
  std::unique_ptr<sdk::InterstitialAd> interstitial;  // none before the first request

 protected:
  void OnReq() override;
  void OnShow() override;

 private:
  void RequestInterstitial(const std::string& adUnitId);
  void HandleOnAdLoaded();
  void HandleOnAdFailedToLoad() {}
  void HandleOnAdOpened();
  void HandleOnAdClosed();
  void HandleOnAdLeavingApplication() {}

  std::shared_ptr<void> current_;  // alive while interstitial is this request's ad
};
