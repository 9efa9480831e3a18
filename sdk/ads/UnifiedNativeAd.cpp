/*
 * Keeps track of which game objects show which asset of a native ad. The public Register calls
 * funnel into one private helper, which stores a handle in the list for that view and latches the
 * impression. One mutex guards the lists and the latch. Readers get a fresh vector, so they hold
 * no reference into the guarded lists.
 */
#include "sdk/ads/UnifiedNativeAd.h"

#include "engine/core/Log.h"

namespace sdk {

UnifiedNativeAd::UnifiedNativeAd(NativeAdAssets assets, std::string unitId)
    : assets_(std::move(assets)), unitId_(std::move(unitId)) {}

// A null object returns before anything is touched, so an earlier registration for the view
// survives. With `replace` the new object becomes the view's only entry; without it the list
// grows.
bool UnifiedNativeAd::Register(NativeAdView view, engine::GameObject* object, bool replace) {
  if (object == nullptr) return false;
  std::lock_guard<std::mutex> lock(mutex_);
  // The enum value is the index: the nine views fill the array's nine lists, so a new view needs a
  // larger array.
  auto& list = views_[static_cast<size_t>(view)];
  if (replace) list.clear();
  list.emplace_back(object);
  if (!impression_) {
    impression_ = true;
    engine::Log::Info("native ad {} recorded an impression", unitId_);
  }
  return true;
}

bool UnifiedNativeAd::RegisterAdChoicesLogoGameObject(engine::GameObject* object) {
  return Register(NativeAdView::AdChoicesLogo, object, true);
}
bool UnifiedNativeAd::RegisterIconImageGameObject(engine::GameObject* object) {
  return Register(NativeAdView::Icon, object, true);
}
int UnifiedNativeAd::RegisterImageGameObjects(const std::vector<engine::GameObject*>& objects) {
  {
    // The lock ends with this block because Register takes the same non-recursive mutex. Passing
    // {a, null, b} leaves two entries and returns 2; an empty vector just clears the view.
    std::lock_guard<std::mutex> lock(mutex_);
    views_[static_cast<size_t>(NativeAdView::Image)].clear();
  }
  int count = 0;
  for (engine::GameObject* o : objects) count += Register(NativeAdView::Image, o, false) ? 1 : 0;
  return count;
}
bool UnifiedNativeAd::RegisterHeadlineTextGameObject(engine::GameObject* object) {
  return Register(NativeAdView::Headline, object, true);
}
bool UnifiedNativeAd::RegisterBodyTextGameObject(engine::GameObject* object) {
  return Register(NativeAdView::Body, object, true);
}
bool UnifiedNativeAd::RegisterCallToActionGameObject(engine::GameObject* object) {
  return Register(NativeAdView::CallToAction, object, true);
}
bool UnifiedNativeAd::RegisterAdvertiserTextGameObject(engine::GameObject* object) {
  return Register(NativeAdView::Advertiser, object, true);
}
bool UnifiedNativeAd::RegisterPriceGameObject(engine::GameObject* object) {
  return Register(NativeAdView::Price, object, true);
}
bool UnifiedNativeAd::RegisterStoreGameObject(engine::GameObject* object) {
  return Register(NativeAdView::Store, object, true);
}

std::vector<engine::GameObject*> UnifiedNativeAd::GetRegisteredGameObjects(NativeAdView view) const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<engine::GameObject*> out;
  for (const auto& h : views_[static_cast<size_t>(view)]) {
    // Handles whose object is gone are skipped here but stay in the list.
    if (engine::GameObject* o = h.get()) out.push_back(o);
  }
  return out;
}

bool UnifiedNativeAd::impressionRecorded() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return impression_;
}

}  // namespace sdk
