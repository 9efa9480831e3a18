#include "ads/AdMobInterstitial.h"

#include "ads/AdMobCallback.h"
#include "ads/AdMobFactory.h"

void AdMobInterstitial::OnReq() {
  if (interstitial) {
    interstitial->Destroy();
    interstitial.reset();
  }
  RequestInterstitial(id);
}

void AdMobInterstitial::OnShow() {
  if (!isVisible || !interstitial) return;
  const bool ready = interstitial->IsLoaded();
  interstitial->Show();
  // The SDK refuses a show silently (another full-screen ad is up, say) and
  // leaves the ad loaded. Report it as closed, as a rewarded video's failed
  // show is, or the element would sit in Show and never load again.
  if (!ready || interstitial->IsLoaded()) {
    OnMainThread(this, current_, &AdMobInterstitial::HandleOnAdClosed)();
  }
}

void AdMobInterstitial::RequestInterstitial(const std::string& adUnitId) {
  current_ = std::make_shared<char>();
  interstitial = std::make_unique<sdk::InterstitialAd>(adUnitId);
  interstitial->OnAdLoaded.Add(OnMainThread(this, current_, &AdMobInterstitial::HandleOnAdLoaded));
  interstitial->OnAdFailedToLoad.Add(OnMainThread(this, current_, &AdMobInterstitial::HandleOnAdFailedToLoad));
  interstitial->OnAdOpening.Add(OnMainThread(this, current_, &AdMobInterstitial::HandleOnAdOpened));
  interstitial->OnAdClosed.Add(OnMainThread(this, current_, &AdMobInterstitial::HandleOnAdClosed));
  interstitial->OnAdLeavingApplication.Add(
      OnMainThread(this, current_, &AdMobInterstitial::HandleOnAdLeavingApplication));
  interstitial->LoadAd(AdMobFactory::GetAdRequest());
}

void AdMobInterstitial::HandleOnAdLoaded() { OnLoaded(); }
void AdMobInterstitial::HandleOnAdOpened() { OnEventImpression(); }
void AdMobInterstitial::HandleOnAdClosed() { OnClose(); }
