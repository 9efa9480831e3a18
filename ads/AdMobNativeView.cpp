/*
 * Carries one native ad from request to registered views. LoadAd builds a loader and remembers it
 * in adLoader; that pointer decides which answer still counts. An accepted ad is stored and bound
 * to the images and texts before EventLoadEnd reports true. Reg is a separate step for the caller,
 * to be taken once an ad has arrived, since it does nothing before that.
 */
#include "ads/AdMobNativeView.h"

#include "ads/AdMobFactory.h"
#include "ads/AnEventNameAd.h"
#include "ads/GameAn.h"
#include "ads/MoPubAdUnit.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/render/Texture.h"
#include "engine/ui/UITweens.h"

#include <vector>

using namespace engine;

namespace {

GameObject* ObjectOf(const Component* c) { return c ? c->gameObject() : nullptr; }

}  // namespace

void AdMobNativeView::OnEnable() {
  if (CanvasGroup* group = adViewGroup.get()) {
    // Alpha is reset each time the view is enabled, so the fade starts from invisible again.
    group->SetAlpha(0.0f);
    UITweens::Fade(group, 1.0f, 1.0f);
  }
}

void AdMobNativeView::LoadAd() {
  GameAn::LogEvent(AnEventNameAd::ADNativeSplashReq);
  if (MoPubAdUnit::NativeAdUnits.empty()) {
    Log::Error("AdMobNativeView '{}': no native ad unit is configured", name());
    // This answer comes inside the LoadAd call itself, so listeners must subscribe to EventLoadEnd
    // before calling it.
    EventLoadEnd.Invoke(false);
    return;
  }
  ForgetLoader();
  std::shared_ptr<sdk::AdLoader> loader =
      sdk::AdLoader::Builder(MoPubAdUnit::NativeAdUnits.front()).ForUnifiedNativeAd().Build();
  adLoader.value = loader;
  // The answer comes on the SDK's worker. It is handed to the main thread and
  // taken only if this view still exists and still waits on this loader.
  Handle<AdMobNativeView> self(this);
  // The callbacks are stored in the loader, so a strong pointer here would make the loader keep
  // itself alive.
  std::weak_ptr<sdk::AdLoader> weak = loader;
  auto current = [self, weak]() -> AdMobNativeView* {
    AdMobNativeView* view = self.get();
    std::shared_ptr<sdk::AdLoader> l = weak.lock();
    // Checked when the posted step runs, not when the SDK answers. If a second LoadAd has replaced
    // the loader in between, the pointers differ and the older answer is dropped.
    return view != nullptr && l != nullptr && view->adLoader.value == l ? view : nullptr;
  };
  loadedListener_.value = loader->OnUnifiedNativeAdLoaded.Add([current](const sdk::UnifiedNativeAdEventArgs& args) {
    std::shared_ptr<sdk::UnifiedNativeAd> ad = args.nativeAd;
    MainThread::Post([current, ad] {
      if (AdMobNativeView* view = current()) view->AdLoader_OnUnifiedNativeAdLoaded(ad);
    });
  });
  failedListener_.value = loader->OnAdFailedToLoad.Add([current](const sdk::AdErrorEventArgs&) {
    MainThread::Post([current] {
      if (AdMobNativeView* view = current()) view->AdLoader_OnAdFailedToLoad();
    });
  });
  loader->LoadAd(AdMobFactory::GetAdRequest());
}

void AdMobNativeView::AdLoader_OnUnifiedNativeAdLoaded(const std::shared_ptr<sdk::UnifiedNativeAd>& ad) {
  if (!ad) {
    // A loaded report without an ad is no ad.
    AdLoader_OnAdFailedToLoad();
    return;
  }
  GameAn::LogEvent(AnEventNameAd::ADNativeSplashImpression);
  unifiedNativeAdLoaded = true;
  nativeAd = ad;
  // Bound before the event, so a listener told true finds the views already filled.
  Bind();
  EventLoadEnd.Invoke(true);
}

// An ad from an earlier load stays in nativeAd and on the views; a failure is only reported.
void AdMobNativeView::AdLoader_OnAdFailedToLoad() { EventLoadEnd.Invoke(false); }

std::shared_ptr<Sprite> AdMobNativeView::CreateSprite(const std::shared_ptr<const sdk::AdTexture>& texture) {
  if (!texture || texture->width <= 0 || texture->height <= 0) return nullptr;
  auto tex =
      Texture::FromRGBA(texture->width, texture->height, texture->pixels.empty() ? nullptr : texture->pixels.data());
  Rect whole(0.0f, 0.0f, static_cast<float>(texture->width), static_cast<float>(texture->height));
  return Sprite::Create(std::move(tex), whole, Vector2(0.0f, 0.0f));
}

void AdMobNativeView::Bind() {
  if (!nativeAd) return;
  auto put = [](Image* image, const std::shared_ptr<const sdk::AdTexture>& texture) {
    if (image == nullptr) return;
    // A missing texture gives a null sprite, which is still set, so the picture of an earlier ad
    // is not left in place.
    image->SetSprite(CreateSprite(texture));
    image->SetPreserveAspect(true);
  };
  put(adChoicesLogo.get(), nativeAd->GetAdChoicesLogoTexture());
  put(iconTexture.get(), nativeAd->GetIconTexture());
  // An ad may come without a main image: then none is bound.
  const auto& images = nativeAd->GetImageTextures();
  put(imageTexture.get(), images.empty() ? nullptr : images.front());
  if (Text* t = headlineText.get()) t->SetText(nativeAd->GetHeadlineText());
  if (Text* t = bodyText.get()) t->SetText(nativeAd->GetBodyText());
  if (Text* t = callToActionText.get()) t->SetText(nativeAd->GetCallToActionText());
}

void AdMobNativeView::Reg() {
  if (!nativeAd) return;
  nativeAd->RegisterAdChoicesLogoGameObject(ObjectOf(adChoicesLogo.get()));
  nativeAd->RegisterIconImageGameObject(ObjectOf(iconTexture.get()));
  std::vector<GameObject*> images;
  // An unset image gives an empty list, not a list with a null entry.
  if (GameObject* o = ObjectOf(imageTexture.get())) images.push_back(o);
  nativeAd->RegisterImageGameObjects(images);
  nativeAd->RegisterHeadlineTextGameObject(ObjectOf(headlineText.get()));
  nativeAd->RegisterBodyTextGameObject(ObjectOf(bodyText.get()));
  GameObject* label = ObjectOf(callToActionText.get());
  // The label's parent is registered so that the whole button counts as the call to action, not
  // just its text.
  nativeAd->RegisterCallToActionGameObject(label ? label->parentObject() : nullptr);
}

void AdMobNativeView::ForgetLoader() {
  std::shared_ptr<sdk::AdLoader> loader = std::move(adLoader.value);
  // With adLoader empty, answers already posted to the main thread fail the check made in LoadAd;
  // removing the listeners stops later ones. The local pointer keeps the loader alive until both
  // are removed, and the stored listener numbers belong to this loader alone.
  adLoader.value.reset();
  if (!loader) return;
  loader->OnUnifiedNativeAdLoaded.Remove(loadedListener_.value);
  loader->OnAdFailedToLoad.Remove(failedListener_.value);
}

void AdMobNativeView::OnDestroy() { ForgetLoader(); }
