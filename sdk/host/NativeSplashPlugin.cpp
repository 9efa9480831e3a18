/*
 * Runs one native ad at a time through request, isReady, show and destroy, and reports outcomes as
 * host messages carrying the unit id. Calls and loader callbacks share the ad and its shown flag
 * under mutex_. A loader is destroyed after that lock is released, since this can wait for a
 * callback that needs it.
 */
#include "sdk/host/NativeSplashPlugin.h"

#include "sdk/ads/AdLoader.h"
#include "sdk/host/HostMessages.h"

#include "engine/core/Log.h"

namespace sdk {

NativeSplashPlugin::NativeSplashPlugin(std::string adUnitId) : HostInstance(kClassName), unitId_(std::move(adUnitId)) {}

NativeSplashPlugin::~NativeSplashPlugin() {
  // Destroying the loader waits for a callback under way, which takes mutex_.
  std::unique_ptr<AdLoader> loader;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    loader = std::move(loader_);
  }
}

std::optional<HostResult> NativeSplashPlugin::Invoke(const std::string& method, const std::vector<HostValue>& args) {
  if (method == "request" && args.size() == 2 && std::holds_alternative<std::string>(args[0]) &&
      std::holds_alternative<std::string>(args[1])) {
    Request();  // the keywords target a real network; the local one serves all alike
    return NoResult();
  }
  if (args.empty()) {
    if (method == "isReady") return HostResult(IsReady());
    if (method == "show") {
      Show();
      return NoResult();
    }
    if (method == "destroy") {
      Destroy();
      return NoResult();
    }
  }
  return std::nullopt;
}

void NativeSplashPlugin::Request() {
  auto loader = AdLoader::Builder(unitId_).ForUnifiedNativeAd().Build();
  // The callbacks hold a bare `this`, so the loader must be gone before the members are; the
  // destructor sees to that.
  loader->OnUnifiedNativeAdLoaded.Add([this](const UnifiedNativeAdEventArgs& args) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      ad_ = args.nativeAd;
      shown_ = false;
    }
    HostMessages::Send("OnNativeSplashLoaded", unitId_);
  });
  loader->OnAdFailedToLoad.Add([this](const AdErrorEventArgs& e) {
    engine::Log::Info("native splash {} failed to load: {}", unitId_, e.message);
    HostMessages::Send("OnNativeSplashFailed", unitId_);
  });
  std::unique_ptr<AdLoader> old;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    old = std::move(loader_);
    loader_ = std::move(loader);
    ad_.reset();
    shown_ = false;
    // Runs under the lock, so LoadAd must not call back on this thread before it returns: the
    // loaded callback would lock mutex_ a second time.
    loader_->LoadAd(AdRequest::Builder().Build());
  }
  old.reset();  // outside the lock: it may wait for a callback that takes it
}

bool NativeSplashPlugin::IsReady() {
  std::lock_guard<std::mutex> lock(mutex_);
  return ad_ != nullptr && !shown_;
}

void NativeSplashPlugin::Show() {
  bool ready;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ready = ad_ != nullptr && !shown_;
    // Tested and set under one lock, so an ad is shown once; a second show sends
    // OnNativeSplashFailed until another ad has loaded.
    if (ready) shown_ = true;
  }
  if (!ready) {
    HostMessages::Send("OnNativeSplashFailed", unitId_);
    return;
  }
  engine::Log::Info("native splash {} shown", unitId_);
  HostMessages::Send("OnNativeSplashImpression", unitId_);
}

void NativeSplashPlugin::Destroy() {
  std::unique_ptr<AdLoader> loader;
  bool wasShown;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    loader = std::move(loader_);
    // Read before the reset below: an ad that was loaded but not shown is destroyed without a
    // closed message.
    wasShown = shown_;
    ad_.reset();
    shown_ = false;
  }
  loader.reset();
  if (wasShown) HostMessages::Send("OnNativeSplashClosed", unitId_);
}

}  // namespace sdk
