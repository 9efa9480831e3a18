/*
 * Drives one full-screen ad through a slot of the shared ad network: load and show requests go in
 * by the slot, and the network's callbacks come back through Deliver as events.
 */
#include "sdk/ads/InterstitialAd.h"

namespace sdk {

using Kind = detail::AdCallback::Kind;

InterstitialAd::InterstitialAd(std::string adUnitId) : unitId_(std::move(adUnitId)) {
  slot_ = LocalAdNetwork::Instance().CreateSlot(AdFormat::Interstitial, unitId_, this);
}

// Detaches this object from the slot before its events are destroyed, and takes the ad off screen
// if it is still showing.
InterstitialAd::~InterstitialAd() { LocalAdNetwork::Instance().ReleaseSlot(slot_); }

void InterstitialAd::LoadAd(const AdRequest& /*request*/) { LocalAdNetwork::Instance().Load(slot_); }
bool InterstitialAd::IsLoaded() const { return LocalAdNetwork::Instance().IsLoaded(slot_); }
void InterstitialAd::Show() { LocalAdNetwork::Instance().Show(slot_); }
void InterstitialAd::Destroy() { LocalAdNetwork::Instance().ReleaseSlot(slot_); }

void InterstitialAd::Deliver(const detail::AdCallback& cb) {
  switch (cb.kind) {
    case Kind::Loaded: OnAdLoaded.Invoke(); break;
    case Kind::FailedToLoad: OnAdFailedToLoad.Invoke(AdErrorEventArgs{cb.message}); break;
    case Kind::Opening: OnAdOpening.Invoke(); break;
    case Kind::Closed: OnAdClosed.Invoke(); break;
    case Kind::LeavingApplication: OnAdLeavingApplication.Invoke(); break;
    // A refused show raises no event here; the network only logs it for this format.
    default: break;
  }
}

}  // namespace sdk
