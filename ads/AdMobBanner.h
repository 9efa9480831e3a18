#pragma once
// A 320 x 50 AdMob banner at the bottom centre of the screen.
#include "ads/AdElement.h"
#include "sdk/ads/BannerView.h"

#include <memory>

class AdMobBanner : public AdElement {
 public:
  std::unique_ptr<sdk::BannerView> bannerView;  // none before the first request

 protected:
  void OnReq() override;
  void OnShow() override;

 private:
  void RequestBanner(const std::string& adUnitId);
  void HandleOnAdLoaded();
  void HandleOnAdFailedToLoad() {}
  void HandleOnAdOpened();
  void HandleOnAdClosed() {}
  void HandleOnAdLeavingApplication() {}

  std::shared_ptr<void> current_;  // alive while bannerView is this request's view
};
