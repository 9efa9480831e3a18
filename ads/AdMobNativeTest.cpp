/*
 * Loads one native ad and lays out its assets. Start runs a routine that starts the SDK, waits and
 * sends the load; the answer is posted to the main thread, where it stores nativeAd and raises
 * unifiedNativeAdLoaded. Update sees that flag and calls ShowAd, which fills the views and then
 * registers their objects with the ad. Configure has to run before Start, because the routine
 * reads the two static ids as it goes.
 */
#include "ads/AdMobNativeTest.h"

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/render/Texture.h"
#include "sdk/ads/AdTypes.h"
#include "sdk/ads/MobileAds.h"

#include <algorithm>
#include <sstream>
#include <string_view>

using namespace engine;

namespace {

// The network's published sample ids: the sample unit serves test ads to any app.
constexpr const char* kTestAppId = "ca-app-pub-3940256099942544~3347511713";
constexpr const char* kSampleNativeAdUnit = "ca-app-pub-3940256099942544/2247696110";

// ca-app-pub-<16 digits><separator><10 digits>
bool IsAdMobId(std::string_view s, char separator) {
  // The prefix has 11 characters, so a valid id has 11 + 27 = 38. Once the prefix is cut, indexes
  // 0 to 15 and 17 to 26 must be digits and index 16 the separator. The sample unit passes with
  // '/' and fails with '~', so an application id is not accepted as a unit id.
  constexpr std::string_view prefix = "ca-app-pub-";
  if (s.size() != prefix.size() + 27 || !s.starts_with(prefix)) return false;
  s.remove_prefix(prefix.size());
  for (size_t i = 0; i < s.size(); ++i) {
    bool ok = i == 16 ? s[i] == separator : (s[i] >= '0' && s[i] <= '9');
    if (!ok) return false;
  }
  return true;
}

std::string Read(const AdMobNativeTest::SettingReader& setting, const char* key, const char* fallback, char separator) {
  // Calling an empty std::function throws, so without a reader the fallback is taken directly.
  std::string value = setting ? setting(key, fallback) : std::string(fallback);
  if (IsAdMobId(value, separator)) return value;
  Log::Warn("ad test setting '{}' = '{}' is not of the form ca-app-pub-<16 digits>{}<10 digits>; using '{}'", key,
            value, separator, fallback);
  return fallback;
}

// A missing texture, or one without a positive size, becomes null.
std::shared_ptr<Texture> ToTexture(const std::shared_ptr<const sdk::AdTexture>& t) {
  if (!t || t->width <= 0 || t->height <= 0) return nullptr;
  return Texture::FromRGBA(t->width, t->height, t->pixels.empty() ? nullptr : t->pixels.data());
}

GameObject* ObjectOf(const Component* c) { return c ? c->gameObject() : nullptr; }

}  // namespace

std::string AdMobNativeTest::TestAppId = kTestAppId;
std::string AdMobNativeTest::SampleNativeAdUnit = kSampleNativeAdUnit;

void AdMobNativeTest::Configure(const SettingReader& setting) {
  TestAppId = Read(setting, "adTestAppId", kTestAppId, '~');
  SampleNativeAdUnit = Read(setting, "adTestNativeUnit", kSampleNativeAdUnit, '/');
}

void AdMobNativeTest::RestoreDefaults() {
  TestAppId = kTestAppId;
  SampleNativeAdUnit = kSampleNativeAdUnit;
}

void AdMobNativeTest::Start() { StartRoutine(StartSequence()); }

Routine AdMobNativeTest::StartSequence() {
  sdk::MobileAds::Initialize(TestAppId);
  co_await Wait(1.0f);
  std::shared_ptr<sdk::AdLoader> loader = sdk::AdLoader::Builder(SampleNativeAdUnit).ForUnifiedNativeAd().Build();
  // The member keeps the loader alive once the routine has ended and its local pointer is gone.
  adLoader.value = loader;
  // Answers come on the SDK's worker; they are taken on the main thread.
  Handle<AdMobNativeTest> self(this);
  // Both handlers are attached before LoadAd, so a quick answer is not missed. The ad's shared
  // pointer is copied out because args is only a reference and the posted step runs later, when
  // the screen itself may be gone.
  loader->OnUnifiedNativeAdLoaded.Add([self](const sdk::UnifiedNativeAdEventArgs& args) {
    std::shared_ptr<sdk::UnifiedNativeAd> ad = args.nativeAd;
    MainThread::Post([self, ad] {
      if (AdMobNativeTest* t = self.get()) t->AdLoader_OnUnifiedNativeAdLoaded(ad);
    });
  });
  loader->OnAdFailedToLoad.Add([self](const sdk::AdErrorEventArgs&) {
    MainThread::Post([self] {
      if (AdMobNativeTest* t = self.get()) t->AdLoader_OnAdFailedToLoad();
    });
  });
  loader->LoadAd(sdk::AdRequest::Builder().Build());
}

void AdMobNativeTest::AdLoader_OnUnifiedNativeAdLoaded(const std::shared_ptr<sdk::UnifiedNativeAd>& ad) {
  Log::Info("AdLoader_OnUnifiedNativeAdLoaded");
  nativeAd = ad;
  // A null ad leaves the flag down, so Update lays nothing out for it.
  unifiedNativeAdLoaded = ad != nullptr;
}

void AdMobNativeTest::AdLoader_OnAdFailedToLoad() { Log::Info("AdLoader_OnAdFailedToLoad"); }

void AdMobNativeTest::HandleUnifiedNativeAdLoaded(const std::shared_ptr<sdk::UnifiedNativeAd>& ad) {
  Log::Info("Unified native ad loaded.");
  nativeAd = ad;
  unifiedNativeAdLoaded = ad != nullptr;
}

void AdMobNativeTest::Update() {
  if (!unifiedNativeAdLoaded) return;
  // Lowered first, so one raise leads to one ShowAd. Two ads that arrive before the same Update
  // give one layout, of the later ad.
  unifiedNativeAdLoaded = false;
  ShowAd();
}

void AdMobNativeTest::ShowAd() {
  if (!nativeAd) return;
  const sdk::UnifiedNativeAd& ad = *nativeAd;
  if (RawImage* r = adChoicesLogo.get()) r->SetTexture(ToTexture(ad.GetAdChoicesLogoTexture()));
  if (RawImage* r = iconTexture.get()) r->SetTexture(ToTexture(ad.GetIconTexture()));

  // The pictures of an earlier ad go.
  for (const Handle<GameObject>& old : goTexList) Object::Destroy(old.get());
  goTexList.clear();
  RawImage* templ = pTexture.get();
  GameObject* list = textureList.get();
  // Without the template or the parent only the pictures are skipped; the texts and the
  // registration still go ahead.
  if (templ == nullptr || list == nullptr) {
    Log::Error("AdMobNativeTest '{}': pTexture and textureList must be set", name());
  } else {
    for (const auto& texture : ad.GetImageTextures()) {
      GameObject* copy = Instantiate(templ->gameObject(), list->transform(), false);
      if (RawImage* r = copy->GetComponent<RawImage>()) r->SetTexture(ToTexture(texture));
      // The copy is switched on explicitly, so the template itself can stay inactive.
      copy->SetActive(true);
      goTexList.emplace_back(copy);
    }
  }

  std::ostringstream rating;
  rating << ad.GetStarRating();
  auto put = [](const Handle<Text>& text, const std::string& line) {
    if (Text* t = text.get()) t->SetText(line);
  };
  put(advertiserText, "advertiserText=" + ad.GetAdvertiserText());
  put(bodyText, "bodyText=" + ad.GetBodyText());
  put(callToActionText, "callToActionText=" + ad.GetCallToActionText());
  put(headlineText, "headlineText=" + ad.GetHeadlineText());
  put(price, "price=" + ad.GetPrice());
  put(store, "store=" + ad.GetStore());
  put(starRating, "starRating=" + rating.str());

  // Registration follows the layout because the picture copies exist only now. An unset field is
  // passed on as null.
  nativeAd->RegisterAdChoicesLogoGameObject(ObjectOf(adChoicesLogo.get()));
  nativeAd->RegisterIconImageGameObject(ObjectOf(iconTexture.get()));
  std::vector<GameObject*> pictures;
  for (const Handle<GameObject>& o : goTexList) {
    if (GameObject* g = o.get()) pictures.push_back(g);
  }
  nativeAd->RegisterImageGameObjects(pictures);
  nativeAd->RegisterAdvertiserTextGameObject(ObjectOf(advertiserText.get()));
  nativeAd->RegisterBodyTextGameObject(ObjectOf(bodyText.get()));
  nativeAd->RegisterCallToActionGameObject(ObjectOf(callToActionText.get()));
  nativeAd->RegisterHeadlineTextGameObject(ObjectOf(headlineText.get()));
  nativeAd->RegisterPriceGameObject(ObjectOf(price.get()));
  nativeAd->RegisterStoreGameObject(ObjectOf(store.get()));
}

void AdMobNativeTest::OnDestroy() { adLoader.value.reset(); }
