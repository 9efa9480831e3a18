/*
 * Ties a rewarded ad to its slot in the shared network: calls go out through the slot, and answers
 * come back through Deliver, which raises the matching public event.
 */
#include "sdk/ads/RewardedAd.h"

namespace sdk {

using Kind = detail::AdCallback::Kind;

RewardedAd::RewardedAd(std::string adUnitId) : unitId_(std::move(adUnitId)) {
  slot_ = LocalAdNetwork::Instance().CreateSlot(AdFormat::Rewarded, unitId_, this);
}

// Releases in the destructor body, while the event members still exist; after Destroy this
// releases the same slot a second time.
RewardedAd::~RewardedAd() { LocalAdNetwork::Instance().ReleaseSlot(slot_); }

void RewardedAd::LoadAd(const AdRequest& /*request*/) { LocalAdNetwork::Instance().Load(slot_); }
bool RewardedAd::IsLoaded() const { return LocalAdNetwork::Instance().IsLoaded(slot_); }
void RewardedAd::Show() { LocalAdNetwork::Instance().Show(slot_); }
void RewardedAd::Destroy() { LocalAdNetwork::Instance().ReleaseSlot(slot_); }

void RewardedAd::Deliver(const detail::AdCallback& cb) {
  switch (cb.kind) {
    case Kind::Loaded: OnAdLoaded.Invoke(); break;
    case Kind::FailedToLoad: OnAdFailedToLoad.Invoke(AdErrorEventArgs{cb.message}); break;
    case Kind::Opening: OnAdOpening.Invoke(); break;
    case Kind::FailedToShow: OnAdFailedToShow.Invoke(AdErrorEventArgs{cb.message}); break;
    case Kind::EarnedReward: OnUserEarnedReward.Invoke(cb.reward); break;
    case Kind::Closed: OnAdClosed.Invoke(); break;
    // LeavingApplication and NativeLoaded have no event here and are dropped.
    default: break;
  }
}

}  // namespace sdk
