/*
 * Starts the AdMob SDK, makes the element that matches an ad kind, and builds the plain request
 * that the ad loads share.
 */
#include "ads/AdMobFactory.h"

#include "ads/AdMobBanner.h"
#include "ads/AdMobInterstitial.h"
#include "ads/AdMobReward.h"
#include "ads/MoPubAdUnit.h"
#include "sdk/ads/MobileAds.h"

void AdMobFactory::Init() {
  sdk::MobileAds::Initialize(MoPubAdUnit::AdMobAppId);
  EmitInitDone();
}

std::unique_ptr<AdElement> AdMobFactory::Create(AdType adType) {
  switch (adType) {
    case AdType::Banner: return std::make_unique<AdMobBanner>();
    case AdType::Interstitial: return std::make_unique<AdMobInterstitial>();
    case AdType::Reward: return std::make_unique<AdMobReward>();
    case AdType::Unknown: break;
  }
  // Reached for Unknown and for values outside the enum; GameAd logs and skips such a unit.
  return nullptr;
}

sdk::AdRequest AdMobFactory::GetAdRequest() { return sdk::AdRequest::Builder().Build(); }
