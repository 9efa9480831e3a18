#pragma once
// What the game's screens ask of the ad manager. Each kind of ad is asked for
// by the first unit of its list; without a manager or a unit nothing happens.
#include "ads/AdElement.h"
#include "ads/GameAd.h"
#include "ads/MoPubAdUnit.h"

#include <string>
#include <vector>

namespace ads {

inline AdElement* FirstElement(const std::vector<std::string>& units) {
  GameAd* ad = GameAd::ins.get();
  if (ad == nullptr || units.empty()) return nullptr;
  return ad->GetAdElement(units.front());
}

// A wish to show the kind's ad: at once if it is loaded, else when it loads.
inline void ShowFirst(const std::vector<std::string>& units) {
  if (GameAd* ad = GameAd::ins.get(); ad != nullptr && !units.empty()) ad->ShowAd(units.front(), true);
}

// Takes back a wish that has not been met yet, so that a full-screen ad asked
// for on one screen does not pop up over a later one.
inline void Withdraw(const std::vector<std::string>& units) {
  GameAd* ad = GameAd::ins.get();
  if (AdElement* e = FirstElement(units); ad != nullptr && e != nullptr) ad->ShowAd(e, false);
}

inline bool RewardedVideoReady() {
  AdElement* e = FirstElement(MoPubAdUnit::RewardedVideoAdUnits);
  return e != nullptr && e->state == AdState::Loaded;
}

// The reward kind is set in the same step as the show request, as the
// manager expects: the video's reward is paid for the kind stored last.
inline void AskForRewardedVideo(const std::string& rewardType) {
  GameAd* ad = GameAd::ins.get();
  if (ad == nullptr || MoPubAdUnit::RewardedVideoAdUnits.empty()) return;
  ad->ShowAd(MoPubAdUnit::RewardedVideoAdUnits.front(), true);
  ad->rewardType = rewardType;
}

}  // namespace ads
