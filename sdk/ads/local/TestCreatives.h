#pragma once
// The pictures the local network serves: each answered load gets the next
// test creative, in the next palette so that ads in a row look different,
// and native ads take their texts from a few samples in turn. Restart()
// makes a run's pictures the same again. The network's lock guards it.
#include "sdk/ads/AdTexture.h"
#include "sdk/ads/AdTypes.h"
#include "sdk/ads/local/AdSlot.h"

#include <memory>
#include <string>

namespace sdk {

class UnifiedNativeAd;

class TestCreatives {
 public:
  // A banner at its size, a portrait interstitial, a landscape video, or a
  // native ad's main image.
  std::shared_ptr<const AdTexture> Picture(AdFormat format, AdSize bannerSize = {});
  // The next sample's texts with an icon, an image and the ad-choices logo.
  std::shared_ptr<UnifiedNativeAd> NativeAd(const std::string& unitId);
  void Restart() { served_ = 0; }

 private:
  int served_ = 0;
};

}  // namespace sdk
