#pragma once
// Where an ad object and the local network meet: the ad owns a slot, the
// network sees it weakly and raises the ad's callbacks through it, so an
// answer for an ad that was destroyed meanwhile is dropped.
#include "sdk/ads/AdTexture.h"
#include "sdk/ads/AdTypes.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

namespace sdk {

class UnifiedNativeAd;

enum class AdFormat { Banner, Interstitial, Rewarded, Native };

// "banner", "interstitial", ... for log lines.
const char* FormatName(AdFormat format);

namespace detail {

// One callback on its way from the network to an ad object.
struct AdCallback {
  enum class Kind {
    Loaded,
    FailedToLoad,
    Opening,
    Closed,
    LeavingApplication,
    FailedToShow,
    EarnedReward,
    NativeLoaded
  };
  Kind kind = Kind::Loaded;
  std::string message;
  Reward reward;
  std::shared_ptr<UnifiedNativeAd> nativeAd;
};

// Implemented by every ad object: raises the public event for a callback.
class AdClient {
 public:
  virtual void Deliver(const AdCallback& callback) = 0;

 protected:
  ~AdClient() = default;
};

// Owned by an ad object, seen weakly by the network.
struct AdSlot {
  AdSlot(AdFormat f, std::string unit) : format(f), unitId(std::move(unit)) {}
  const AdFormat format;
  const std::string unitId;

  // Held while a callback is being raised; recursive so that an ad may be
  // destroyed from inside its own callback.
  std::recursive_mutex delivery;
  AdClient* client = nullptr;  // guarded by `delivery`; null once the ad is gone

  // Guarded by the network's lock.
  uint64_t loadGeneration = 0;
  bool loaded = false;
  bool destroyed = false;
  bool shown = true;  // banners: a new banner appears once loaded unless hidden
  AdSize size;
  AdPosition position = AdPosition::Bottom;
  std::shared_ptr<const AdTexture> creative;
};

// Raises `callback` on the slot's ad, if there still is one. Call it without
// the network's lock: the ad's listeners may call the network.
void Deliver(const std::shared_ptr<AdSlot>& slot, const AdCallback& callback);

}  // namespace detail
}  // namespace sdk
