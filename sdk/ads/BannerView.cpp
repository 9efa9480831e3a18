/*
 * Passes each banner call to the shared ad network through one slot, and turns the callbacks the
 * network delivers to that slot into the banner's events.
 */
#include "sdk/ads/BannerView.h"

namespace sdk {

using Kind = detail::AdCallback::Kind;

BannerView::BannerView(std::string adUnitId, AdSize adSize, AdPosition position)
    : unitId_(std::move(adUnitId)), size_(adSize), position_(position) {
  slot_ = LocalAdNetwork::Instance().CreateSlot(AdFormat::Banner, unitId_, this, size_, position_);
}

// Releasing waits for a callback still running on another thread, so none can reach a dead object;
// after Destroy this second release changes nothing.
BannerView::~BannerView() { LocalAdNetwork::Instance().ReleaseSlot(slot_); }

void BannerView::LoadAd(const AdRequest& /*request*/) { LocalAdNetwork::Instance().Load(slot_); }
void BannerView::Show() { LocalAdNetwork::Instance().SetBannerShown(slot_, true); }
void BannerView::Hide() { LocalAdNetwork::Instance().SetBannerShown(slot_, false); }
void BannerView::Destroy() { LocalAdNetwork::Instance().ReleaseSlot(slot_); }

void BannerView::Deliver(const detail::AdCallback& cb) {
  switch (cb.kind) {
    case Kind::Loaded: OnAdLoaded.Invoke(); break;
    case Kind::FailedToLoad: OnAdFailedToLoad.Invoke(AdErrorEventArgs{cb.message}); break;
    case Kind::Opening: OnAdOpening.Invoke(); break;
    case Kind::Closed: OnAdClosed.Invoke(); break;
    case Kind::LeavingApplication: OnAdLeavingApplication.Invoke(); break;
    // Kinds such as EarnedReward or NativeLoaded have no event on a banner.
    default: break;
  }
}

}  // namespace sdk
