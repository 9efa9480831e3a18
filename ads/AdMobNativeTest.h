#pragma once
// A developer screen that shows every asset of one native ad: it starts the
// SDK with a test application id, loads the SDK's published sample native
// unit, and lays out the pictures and texts it gets.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITypes.h"
#include "sdk/ads/AdLoader.h"
#include "sdk/ads/UnifiedNativeAd.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class AdMobNativeTest : public engine::Component {
 public:
  // Settings (keys "adTestAppId" and "adTestNativeUnit"): the screen's own
  // application id and the sample native unit.
  static std::string TestAppId;
  static std::string SampleNativeAdUnit;
  using SettingReader = std::function<std::string(const std::string& key, const std::string& fallback)>;
  // A value of the wrong form gets one log line and the default.
  static void Configure(const SettingReader& setting);
  static void RestoreDefaults();

  engine::Handle<engine::RawImage> adChoicesLogo;
  engine::Handle<engine::RawImage> iconTexture;
  engine::Handle<engine::RawImage> pTexture;       // template of one picture
  engine::Handle<engine::GameObject> textureList;  // the pictures go under it
  engine::Handle<engine::Text> advertiserText;
  engine::Handle<engine::Text> bodyText;
  engine::Handle<engine::Text> callToActionText;
  engine::Handle<engine::Text> headlineText;
  engine::Handle<engine::Text> price;
  engine::Handle<engine::Text> store;
  engine::Handle<engine::Text> starRating;

  bool unifiedNativeAdLoaded = false;
  std::shared_ptr<sdk::UnifiedNativeAd> nativeAd;
  std::vector<engine::Handle<engine::GameObject>> goTexList;

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  engine::Routine StartSequence();
  void AdLoader_OnUnifiedNativeAdLoaded(const std::shared_ptr<sdk::UnifiedNativeAd>& ad);
  void AdLoader_OnAdFailedToLoad();
  // Another loaded handler; nothing subscribes it.
  void HandleUnifiedNativeAdLoaded(const std::shared_ptr<sdk::UnifiedNativeAd>& ad);
  void ShowAd();

  engine::Transient<std::shared_ptr<sdk::AdLoader>> adLoader;
};
