/*
 * Names ad formats for log lines and passes a callback to the ad behind a slot.
 */
#include "sdk/ads/local/AdSlot.h"

namespace sdk {

const char* FormatName(AdFormat f) {
  switch (f) {
    case AdFormat::Banner: return "banner";
    case AdFormat::Interstitial: return "interstitial";
    case AdFormat::Rewarded: return "rewarded";
    case AdFormat::Native: return "native";
  }
  return "ad";
}

namespace detail {

void Deliver(const std::shared_ptr<AdSlot>& slot, const AdCallback& cb) {
  if (!slot) return;
  // Held through the call, so client cannot be cleared by another thread midway.
  std::lock_guard<std::recursive_mutex> guard(slot->delivery);
  if (slot->client != nullptr) slot->client->Deliver(cb);
}

}  // namespace detail
}  // namespace sdk
