#pragma once
// Small shared pieces of the between-level screens: binding a button to a
// handler of a component, and what they ask of the ad manager (whether the
// first rewarded unit's video is ready, a video for a reward kind, taking
// back a wish to show that has not been met yet).
#include "ads/GameAd.h"
#include "ads/MoPubAdUnit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"

#include <string>
#include <vector>

namespace screens {

// The listener holds a handle, so a destroyed screen is simply not called.
template <class P>
void Bind(engine::Button* button, P* owner, void (P::*handler)()) {
  if (button == nullptr) return;
  engine::Handle<P> self(owner);
  button->onClick.Add([self, handler] {
    if (P* p = self.get()) (p->*handler)();
  });
}

inline void SetShown(engine::Component* c, bool shown) {
  if (c != nullptr) c->gameObject()->SetActive(shown);
}
inline void SetShown(engine::GameObject* o, bool shown) {
  if (o != nullptr) o->SetActive(shown);
}

inline AdElement* FirstElement(const std::vector<std::string>& units) {
  GameAd* ad = GameAd::ins.get();
  if (ad == nullptr || units.empty()) return nullptr;
  return ad->GetAdElement(units.front());
}

inline bool RewardedVideoReady() {
  AdElement* e = FirstElement(MoPubAdUnit::RewardedVideoAdUnits);
  return e != nullptr && e->state == AdState::Loaded;
}

// The kind is set in the same step as the show request, as the manager expects.
inline void AskForRewardedVideo(const std::string& rewardType) {
  GameAd* ad = GameAd::ins.get();
  if (ad == nullptr || MoPubAdUnit::RewardedVideoAdUnits.empty()) return;
  ad->ShowAd(MoPubAdUnit::RewardedVideoAdUnits.front(), true);
  ad->rewardType = rewardType;
}

// A full-screen ad asked for here must not pop up over a later screen.
inline void Withdraw(const std::vector<std::string>& units) {
  GameAd* ad = GameAd::ins.get();
  if (AdElement* e = FirstElement(units); ad != nullptr && e != nullptr) ad->ShowAd(e, false);
}

}  // namespace screens
