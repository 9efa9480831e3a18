#pragma once
// The splash's native ad: loads one ad of the native unit, binds its assets
// to the game's own images and texts, and registers those views with the ad
// so the network tracks impressions and clicks on them. The SDK answers on
// its worker thread; the answer is handed to the main thread and dropped if
// this view (or the request it answers) is gone by then.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/math/Rect.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITypes.h"
#include "sdk/ads/AdLoader.h"
#include "sdk/ads/AdTexture.h"
#include "sdk/ads/UnifiedNativeAd.h"

#include <memory>

class AdMobNativeView : public engine::Component {
 public:
  // The request has ended, with an ad (true) or without.
  engine::Event<bool> EventLoadEnd;

  engine::Handle<engine::GameObject> goContent;  // hidden until an ad is bound
  engine::Handle<engine::Image> adChoicesLogo;
  engine::Handle<engine::Image> imageTexture;
  engine::Handle<engine::Image> iconTexture;
  engine::Handle<engine::Text> headlineText;
  engine::Handle<engine::Text> bodyText;
  engine::Handle<engine::Text> callToActionText;  // its parent object is the button
  engine::Rect adViewOffset;
  engine::Handle<engine::CanvasGroup> adViewGroup;  // fades the view in

  bool unifiedNativeAdLoaded = false;
  std::shared_ptr<sdk::UnifiedNativeAd> nativeAd;
  // A copy of the view starts with no request of its own.
  engine::Transient<std::shared_ptr<sdk::AdLoader>> adLoader;

  void LoadAd();
  void Bind();
  void Reg();

  void OnEnable() override;
  void OnDestroy() override;

 private:
  static std::shared_ptr<engine::Sprite> CreateSprite(const std::shared_ptr<const sdk::AdTexture>& texture);
  void AdLoader_OnUnifiedNativeAdLoaded(const std::shared_ptr<sdk::UnifiedNativeAd>& ad);
  void AdLoader_OnAdFailedToLoad();
  void ForgetLoader();

  engine::Transient<int> loadedListener_;
  engine::Transient<int> failedListener_;
};
