#pragma once
// The host plugin that shows a native splash ad, driven by method name:
// new NativeSplash(adUnitId); request(keywords, userDataKeywords); isReady();
// show(); destroy(). It reports through HostMessages to the methods
// OnNativeSplashLoaded, OnNativeSplashFailed, OnNativeSplashImpression,
// OnNativeSplashClicked and OnNativeSplashClosed, each with the ad unit id.
// Backed by the local ad network's native ads.
#include "sdk/host/HostObject.h"

#include <memory>
#include <mutex>
#include <string>

namespace sdk {

class AdLoader;
class UnifiedNativeAd;

class NativeSplashPlugin : public HostInstance {
 public:
  static constexpr const char* kClassName = "com.morphrunner.plugins.NativeSplash";

  explicit NativeSplashPlugin(std::string adUnitId);
  ~NativeSplashPlugin() override;

  std::optional<HostResult> Invoke(const std::string& method, const std::vector<HostValue>& args) override;

 private:
  void Request();
  bool IsReady();
  void Show();
  void Destroy();

  const std::string unitId_;
  std::mutex mutex_;
  std::unique_ptr<AdLoader> loader_;
  std::shared_ptr<UnifiedNativeAd> ad_;
  bool shown_ = false;
};

}  // namespace sdk
