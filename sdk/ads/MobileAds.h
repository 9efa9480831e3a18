#pragma once
// Start of the mobile-ads plugin. Loads work before the start has completed,
// as with the real SDK; the completion arrives on the ad network's worker.
#include "sdk/ads/AdTypes.h"

#include <functional>
#include <string>

namespace sdk {

class MobileAds {
 public:
  static void Initialize(const std::string& appId);
  static void Initialize(const std::string& appId, std::function<void(InitializationStatus)> onInitComplete);
};

}  // namespace sdk
