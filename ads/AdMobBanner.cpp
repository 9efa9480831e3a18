/*
 * Turns the manager's request and show calls into calls on one AdMob banner view and passes its
 * loaded and opening callbacks back as element events.
 */
#include "ads/AdMobBanner.h"

#include "ads/AdMobCallback.h"
#include "ads/AdMobFactory.h"

void AdMobBanner::OnReq() {
  // The old view is destroyed here because RequestBanner only replaces the pointer.
  if (bannerView) {
    bannerView->Destroy();
    bannerView.reset();
  }
  RequestBanner(id);
}

void AdMobBanner::OnShow() {
  if (!bannerView) return;
  if (isVisible) bannerView->Show();
  else bannerView->Hide();
}

void AdMobBanner::RequestBanner(const std::string& adUnitId) {
  // The new token expires the one held by callbacks of the earlier view, so answers still queued
  // for it are dropped.
  current_ = std::make_shared<char>();
  bannerView = std::make_unique<sdk::BannerView>(adUnitId, sdk::AdSize::Banner, sdk::AdPosition::Bottom);
  bannerView->OnAdLoaded.Add(OnMainThread(this, current_, &AdMobBanner::HandleOnAdLoaded));
  bannerView->OnAdFailedToLoad.Add(OnMainThread(this, current_, &AdMobBanner::HandleOnAdFailedToLoad));
  bannerView->OnAdOpening.Add(OnMainThread(this, current_, &AdMobBanner::HandleOnAdOpened));
  bannerView->OnAdClosed.Add(OnMainThread(this, current_, &AdMobBanner::HandleOnAdClosed));
  bannerView->OnAdLeavingApplication.Add(OnMainThread(this, current_, &AdMobBanner::HandleOnAdLeavingApplication));
  bannerView->LoadAd(AdMobFactory::GetAdRequest());
}

void AdMobBanner::HandleOnAdLoaded() { OnLoaded(); }
void AdMobBanner::HandleOnAdOpened() { OnEventImpression(); }
