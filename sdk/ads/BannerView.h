#pragma once
// A banner strip of the mobile-ads plugin. Once loaded it is on screen unless
// hidden; the overlay draws it. Callbacks arrive on the ad network's worker
// thread: hand them to the main thread before touching the game.
#include "sdk/ads/AdEvent.h"
#include "sdk/ads/AdTypes.h"
#include "sdk/ads/LocalAdNetwork.h"

#include <memory>
#include <string>

namespace sdk {

class BannerView : private detail::AdClient {
 public:
  BannerView(std::string adUnitId, AdSize adSize, AdPosition position);
  ~BannerView();
  BannerView(const BannerView&) = delete;
  BannerView& operator=(const BannerView&) = delete;

  void LoadAd(const AdRequest& request);
  void Show();
  void Hide();
  // Removes the banner for good; no callback arrives after this.
  void Destroy();

  const std::string& adUnitId() const { return unitId_; }
  AdSize adSize() const { return size_; }
  AdPosition position() const { return position_; }

  AdEvent<> OnAdLoaded;
  AdEvent<const AdErrorEventArgs&> OnAdFailedToLoad;
  AdEvent<> OnAdOpening;  // the user tapped the banner
  AdEvent<> OnAdClosed;
  AdEvent<> OnAdLeavingApplication;

 private:
  void Deliver(const detail::AdCallback& callback) override;

  std::string unitId_;
  AdSize size_;
  AdPosition position_;
  std::shared_ptr<detail::AdSlot> slot_;
};

}  // namespace sdk
