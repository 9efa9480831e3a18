/*
 * Gives callers a two-step way to request native ads: a builder gathers the unit id and the
 * format, then hands out a loader that reports through two events. Add listeners before LoadAd,
 * since an event raised with no listener is not kept for later.
 */
#pragma once
// Loads native ads: AdLoader::Builder(unitId).ForUnifiedNativeAd().Build().
// Callbacks arrive on the ad network's worker thread.
#include "sdk/ads/AdEvent.h"
#include "sdk/ads/AdTypes.h"
#include "sdk/ads/LocalAdNetwork.h"
#include "sdk/ads/UnifiedNativeAd.h"

#include <memory>
#include <string>

namespace sdk {

struct UnifiedNativeAdEventArgs {
  std::shared_ptr<UnifiedNativeAd> nativeAd;
};

class AdLoader : private detail::AdClient {
 public:
  class Builder {
   public:
    explicit Builder(std::string adUnitId) : unitId_(std::move(adUnitId)) {}
    Builder& ForUnifiedNativeAd() {
      unified_ = true;
      return *this;
    }
    // Plain new, because std::make_unique cannot reach the private constructor.
    std::unique_ptr<AdLoader> Build() const { return std::unique_ptr<AdLoader>(new AdLoader(unitId_, unified_)); }

   private:
    std::string unitId_;
    bool unified_ = false;
  };

  ~AdLoader();
  // No copies: the network slot is created with this object's address.
  AdLoader(const AdLoader&) = delete;
  AdLoader& operator=(const AdLoader&) = delete;

  void LoadAd(const AdRequest& request);
  const std::string& adUnitId() const { return unitId_; }

  AdEvent<const UnifiedNativeAdEventArgs&> OnUnifiedNativeAdLoaded;
  AdEvent<const AdErrorEventArgs&> OnAdFailedToLoad;

 private:
  AdLoader(std::string adUnitId, bool unified);
  void Deliver(const detail::AdCallback& callback) override;

  std::string unitId_;
  bool unified_;
  std::shared_ptr<detail::AdSlot> slot_;
};

}  // namespace sdk
