/*
 * Connects six buttons to the ad manager through one helper. Each click handler passes a unit list
 * and a show or hide wish to Show, which resolves the manager and forwards the list's first unit
 * to GameAd::ShowAd. The lists are read at the click, so units set by Configure after Start are
 * still used.
 */
#include "ads/GameAdTest.h"

#include "ads/GameAd.h"
#include "ads/MoPubAdUnit.h"
#include "engine/core/Log.h"

#include <string>
#include <vector>

using namespace engine;

namespace {

void Show(const std::vector<std::string>& units, bool isVisible) {
  GameAd* ad = GameAd::ins.get();
  if (ad == nullptr) {
    Log::Warn("GameAdTest: no ad manager");
    return;
  }
  // front() on an empty vector is undefined behaviour, so an empty list has to end here.
  if (units.empty()) {
    Log::Warn("GameAdTest: no unit of that kind is configured");
    return;
  }
  ad->ShowAd(units.front(), isVisible);
}

}  // namespace

void GameAdTest::Start() {
  // The field name travels with the handle only so that the log can say which button the scene
  // left unset.
  auto wire = [this](const Handle<Button>& button, const char* field, void (GameAdTest::*handler)()) {
    if (button.get() == nullptr) Log::Error("GameAdTest '{}': {} is not set", name(), field);
    BindClick(button.get(), this, handler);
  };
  wire(buttonShowBanner, "buttonShowBanner", &GameAdTest::ButtonShowBanner_OnClick);
  wire(buttonHideBanner, "buttonHideBanner", &GameAdTest::ButtonHideBanner_OnClick);
  wire(buttonShowInterstitial, "buttonShowInterstitial", &GameAdTest::ButtonShowInterstitial_OnClick);
  wire(buttonHideInterstitial, "buttonHideInterstitial", &GameAdTest::ButtonHideInterstitial_OnClick);
  wire(buttonShowRewarded, "buttonShowRewarded", &GameAdTest::ButtonShowRewarded_OnClick);
  wire(buttonHideRewarded, "buttonHideRewarded", &GameAdTest::ButtonHideRewarded_OnClick);
}

void GameAdTest::ButtonShowBanner_OnClick() { Show(MoPubAdUnit::BannerAdUnits, true); }
void GameAdTest::ButtonHideBanner_OnClick() { Show(MoPubAdUnit::BannerAdUnits, false); }
void GameAdTest::ButtonShowInterstitial_OnClick() { Show(MoPubAdUnit::InterstitialAdUnits, true); }
void GameAdTest::ButtonHideInterstitial_OnClick() { Show(MoPubAdUnit::InterstitialAdUnits, false); }
void GameAdTest::ButtonShowRewarded_OnClick() { Show(MoPubAdUnit::RewardedVideoAdUnits, true); }
void GameAdTest::ButtonHideRewarded_OnClick() { Show(MoPubAdUnit::RewardedVideoAdUnits, false); }
