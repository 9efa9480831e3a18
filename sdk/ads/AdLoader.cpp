/*
 * Ties one network slot to the loader's lifetime: the constructor creates it with the loader as
 * its client, LoadAd asks the network to fill it, and Deliver turns the answer into one of the two
 * public events.
 */
#include "sdk/ads/AdLoader.h"

#include "engine/core/Log.h"

namespace sdk {

using Kind = detail::AdCallback::Kind;

AdLoader::AdLoader(std::string adUnitId, bool unified) : unitId_(std::move(adUnitId)), unified_(unified) {
  slot_ = LocalAdNetwork::Instance().CreateSlot(AdFormat::Native, unitId_, this);
}

AdLoader::~AdLoader() { LocalAdNetwork::Instance().ReleaseSlot(slot_); }

void AdLoader::LoadAd(const AdRequest& /*request*/) {
  if (!unified_) {
    // The SDK refuses a loader that asks for no format; nothing would ever arrive.
    engine::Log::Error("AdLoader {}: no native format requested (call ForUnifiedNativeAd); nothing loaded", unitId_);
    return;
  }
  LocalAdNetwork::Instance().Load(slot_);
}

void AdLoader::Deliver(const detail::AdCallback& cb) {
  switch (cb.kind) {
    case Kind::NativeLoaded: OnUnifiedNativeAdLoaded.Invoke(UnifiedNativeAdEventArgs{cb.nativeAd}); break;
    case Kind::FailedToLoad: OnAdFailedToLoad.Invoke(AdErrorEventArgs{cb.message}); break;
    // Other callback kinds have no event in this class, so they are dropped.
    default: break;
  }
}

}  // namespace sdk
