#pragma once
// A native ad as the loader delivers it: text assets, pictures, and the calls
// that tell the SDK which of the game's objects show which asset (the SDK
// tracks impressions and clicks on those objects).
#include "sdk/ads/AdTexture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

#include <array>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace sdk {

struct NativeAdAssets {
  std::string headline;
  std::string body;
  std::string callToAction;
  std::string advertiser;
  std::string price;
  std::string store;
  double starRating = 0.0;
  std::shared_ptr<const AdTexture> icon;
  std::vector<std::shared_ptr<const AdTexture>> images;  // may be empty
  std::shared_ptr<const AdTexture> adChoicesLogo;
};

enum class NativeAdView { AdChoicesLogo, Icon, Image, Headline, Body, CallToAction, Advertiser, Price, Store };

class UnifiedNativeAd {
 public:
  explicit UnifiedNativeAd(NativeAdAssets assets, std::string unitId = {});

  const std::string& GetHeadlineText() const { return assets_.headline; }
  const std::string& GetBodyText() const { return assets_.body; }
  const std::string& GetCallToActionText() const { return assets_.callToAction; }
  const std::string& GetAdvertiserText() const { return assets_.advertiser; }
  const std::string& GetPrice() const { return assets_.price; }
  const std::string& GetStore() const { return assets_.store; }
  double GetStarRating() const { return assets_.starRating; }
  std::shared_ptr<const AdTexture> GetIconTexture() const { return assets_.icon; }
  const std::vector<std::shared_ptr<const AdTexture>>& GetImageTextures() const { return assets_.images; }
  std::shared_ptr<const AdTexture> GetAdChoicesLogoTexture() const { return assets_.adChoicesLogo; }
  const std::string& unitId() const { return unitId_; }

  // Each returns false (and registers nothing) for a missing object.
  bool RegisterAdChoicesLogoGameObject(engine::GameObject* object);
  bool RegisterIconImageGameObject(engine::GameObject* object);
  // Returns how many objects were registered.
  int RegisterImageGameObjects(const std::vector<engine::GameObject*>& objects);
  bool RegisterHeadlineTextGameObject(engine::GameObject* object);
  bool RegisterBodyTextGameObject(engine::GameObject* object);
  bool RegisterCallToActionGameObject(engine::GameObject* object);
  bool RegisterAdvertiserTextGameObject(engine::GameObject* object);
  bool RegisterPriceGameObject(engine::GameObject* object);
  bool RegisterStoreGameObject(engine::GameObject* object);

  // The objects registered for a view that still exist (tests, click routing).
  std::vector<engine::GameObject*> GetRegisteredGameObjects(NativeAdView view) const;
  // The SDK counts one impression, when the first view is registered.
  bool impressionRecorded() const;

 private:
  bool Register(NativeAdView view, engine::GameObject* object, bool replace);

  NativeAdAssets assets_;
  std::string unitId_;
  mutable std::mutex mutex_;
  std::array<std::vector<engine::Handle<engine::GameObject>>, 9> views_;
  bool impression_ = false;
};

}  // namespace sdk
