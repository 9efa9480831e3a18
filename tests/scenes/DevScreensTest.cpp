// The developer screens and the native-splash plugin bridge.
#include "SplashFixture.h"

#include "ads/AdMobNativeTest.h"
#include "ads/GameAdTest.h"
#include "ads/MopubNativeSplashPlugin.h"
#include "ads/MopubPlugin.h"
#include "ads/MoPubAdUnit.h"
#include "engine/ui/Button.h"
#include "scenes/SplashScene.h"
#include "sdk/host/HostMessages.h"

#include <algorithm>

using namespace engine;

namespace {

// Gives null when no object has that name, so callers assert on the result before using it.
template <class T>
T* FindComponent(const char* objectName) {
  GameObject* o = GameObject::Find(objectName);
  return o ? o->GetComponent<T>() : nullptr;
}

}  // namespace

// Request, show and destroy go to the host plugin by name; its reports come
// back as the bridge's events, each with the unit id.
TEST_F(SplashTest, PluginBridgeDrivesTheHostPluginAndRelaysItsReports) {
  const std::string unit = "5d9df89be7a6d7023d4b553f1cb7a3c5";
  std::vector<std::string> reports;
  // Builds a listener that appends its label and the unit id, such as "loaded:" followed by the
  // id. One shared list keeps the order in which the different events arrive.
  auto record = [&](const char* what) {
    return [&reports, what](const std::string& id) { reports.push_back(std::string(what) + ":" + id); };
  };
  MopubPlugin::Listen();
  MopubPlugin::OnNativeSplashLoadedEvent.Add(record("loaded"));
  MopubPlugin::OnNativeSplashImpressionEvent.Add(record("impression"));
  MopubPlugin::OnNativeSplashClosedEvent.Add(record("closed"));
  // No failure is expected; listening for it makes one appear as an extra entry in the list
  // compared below.
  MopubPlugin::OnNativeSplashFailedEvent.Add(record("failed"));

  MopubNativeSplashPlugin plugin(unit);
  EXPECT_FALSE(plugin.IsReady());
  plugin.Request("game,casual", "");
  // The request is not answered at once: the plugin becomes ready only after frames have run.
  Frame();
  Frame();
  EXPECT_TRUE(plugin.IsReady());
  plugin.Show();
  // Showing uses up the loaded ad, so another show would need a new request.
  EXPECT_FALSE(plugin.IsReady());
  plugin.Destroy();
  Frame();
  EXPECT_EQ(reports, (std::vector<std::string>{"loaded:" + unit, "impression:" + unit, "closed:" + unit}));
  // A message name the bridge does not know is turned down with false.
  EXPECT_FALSE(MopubPlugin::Receive("OnSomethingElse", unit));
  // Clears the receiver, which is set through a static call and would otherwise outlast this test.
  sdk::HostMessages::SetReceiver({});
}

TEST_F(SplashTest, AdTestScreenShowsEachKindByHand) {
  scenes::RegisterSplashScenes();
  SceneManager::LoadScene(scenes::kAdTestScene);
  Frame();
  Frame();
  GameAdTest* screen = FindComponent<GameAdTest>("GameAdTest");
  ASSERT_NE(screen, nullptr);
  // Opening the screen shows no banner by itself; each ad waits for its button.
  EXPECT_TRUE(Net().VisibleBanners().empty());
  screen->buttonShowBanner->Press();
  Frame();
  auto banners = Net().VisibleBanners();
  // Fatal, because the first banner is read next.
  ASSERT_EQ(banners.size(), 1u);
  EXPECT_EQ(banners[0].unitId, MoPubAdUnit::BannerAdUnits.front());

  screen->buttonShowInterstitial->Press();
  Frame();
  auto full = Net().FullScreen();
  ASSERT_TRUE(full.has_value());
  EXPECT_EQ(full->unitId, MoPubAdUnit::InterstitialAdUnits.front());
}

// Every asset of the sample ad: one picture copy per image, the texts with
// their labels, and the views registered with the ad.
TEST_F(SplashTest, NativeTestScreenShowsEveryAssetOfOneAd) {
  // Capture starts before the scene loads, so nothing logged during loading is missed.
  Log::StartCapture();
  scenes::RegisterSplashScenes();
  SceneManager::LoadScene(scenes::kNativeTestScene);
  Frame();
  AdMobNativeTest* screen = FindComponent<AdMobNativeTest>("AdMobNativeTest");
  ASSERT_NE(screen, nullptr);
  // The two times bracket the arrival of the ad: it must still be absent at 0.9 seconds and
  // present by 1.1.
  RunUntil(0.9);
  EXPECT_FALSE(screen->nativeAd);
  RunUntil(1.1);
  EXPECT_TRUE(Logged("AdLoader_OnUnifiedNativeAdLoaded"));
  Log::StopCapture();
  // Everything below reads through this ad, so the test stops here without it.
  ASSERT_TRUE(screen->nativeAd);
  const sdk::UnifiedNativeAd& ad = *screen->nativeAd;
  EXPECT_EQ(ad.unitId(), AdMobNativeTest::SampleNativeAdUnit);

  ASSERT_EQ(screen->goTexList.size(), ad.GetImageTextures().size());
  std::vector<GameObject*> pictures;
  for (const auto& o : screen->goTexList) {
    ASSERT_TRUE(o);
    EXPECT_TRUE(o->activeSelf());
    EXPECT_EQ(o->parentObject(), screen->textureList.get());
    EXPECT_TRUE(o->GetComponent<RawImage>()->texture());
    pictures.push_back(o.get());
  }
  // Compares pointers in order: the ad must hold the very objects on screen, in the sequence of
  // goTexList.
  EXPECT_EQ(ad.GetRegisteredGameObjects(sdk::NativeAdView::Image), pictures);
  EXPECT_TRUE(screen->iconTexture->texture());
  EXPECT_EQ(screen->headlineText->text(), "headlineText=" + ad.GetHeadlineText());
  EXPECT_EQ(screen->callToActionText->text(), "callToActionText=" + ad.GetCallToActionText());
  // The list must hold the store view's object and nothing else, so a second registration would
  // fail too.
  EXPECT_EQ(ad.GetRegisteredGameObjects(sdk::NativeAdView::Store),
            std::vector<GameObject*>{screen->store->gameObject()});
}
