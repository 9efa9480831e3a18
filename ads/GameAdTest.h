#pragma once
// A developer screen: one button to show and one to hide each ad kind, on
// the first unit of its list. It sets no reward kind, so a rewarded video
// shown from here pays whatever GameAd::ins->rewardType holds.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Graphic.h"  // before Button.h, which needs it whole
#include "engine/ui/Button.h"

class GameAdTest : public engine::Component {
 public:
  engine::Handle<engine::Button> buttonShowBanner;
  engine::Handle<engine::Button> buttonHideBanner;
  engine::Handle<engine::Button> buttonShowInterstitial;
  engine::Handle<engine::Button> buttonHideInterstitial;
  engine::Handle<engine::Button> buttonShowRewarded;
  engine::Handle<engine::Button> buttonHideRewarded;

  void Start() override;

 private:
  void ButtonShowBanner_OnClick();
  void ButtonHideBanner_OnClick();
  void ButtonShowInterstitial_OnClick();
  void ButtonHideInterstitial_OnClick();
  void ButtonShowRewarded_OnClick();
  void ButtonHideRewarded_OnClick();
};
