#pragma once
// The AdMob network: starts its SDK and creates its three element kinds.
#include "ads/AdFactory.h"
#include "sdk/ads/AdTypes.h"

class AdMobFactory : public AdFactory {
 public:
  AdMobFactory() = default;

  // Starts the SDK with MoPubAdUnit::AdMobAppId and raises EventInitDone at
  // once, inside this call: loads may go out before the SDK has finished.
  void Init() override;
  std::unique_ptr<AdElement> Create(AdType adType) override;

  // A fresh request with no options, for every load (the splash native ad too).
  static sdk::AdRequest GetAdRequest();
};
