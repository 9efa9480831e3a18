// The splash sequence: how it ends, what it shows, and what it ignores.
#include "SplashFixture.h"

#include "ads/AdMobNativeView.h"
#include "ads/AnEventNameAd.h"
#include "ads/UITimeout.h"
#include "engine/ui/Button.h"
#include "scenes/SplashScene.h"

using namespace engine;

namespace {

// The splash with a bare game scene behind it, so these tests see only the splash.
void StartSplash() {
  scenes::RegisterSplashScenes();
  SceneManager::Register(scenes::kGameScene, "Game", [] { GameObject::Create("GameStub"); });
  SceneManager::LoadScene(scenes::kSplashScene);
  SplashTest::Frame();
}

bool ContentShown(GameSplashAd* splash) {
  AdMobNativeView* view = splash->admob.get();
  return view != nullptr && view->goContent && view->goContent->activeSelf();
}

}  // namespace

// An ad that arrives at once replaces the load countdown, is registered for
// tracking 0.2 s after it appears, and keeps the splash past the load
// countdown until the close button is pressed.
TEST_F(SplashTest, AdThatLoadsAtOnceKeepsTheSplashUntilTheCloseButton) {
  StartSplash();
  Handle<GameSplashAd> splash = Splash();
  ASSERT_TRUE(splash);
  AdMobNativeView* view = splash->admob.get();
  ASSERT_NE(view, nullptr);
  EXPECT_FALSE(ContentShown(splash.get()));
  EXPECT_TRUE(splash->timeoutLoad->gameObject()->activeSelf());

  ASSERT_TRUE(RunUntilTrue([&] { return ContentShown(splash.get()); }, 1.0));
  const double shownAt = Time::time;
  EXPECT_FALSE(splash->timeoutLoad->gameObject()->activeSelf());
  ASSERT_TRUE(view->nativeAd);
  EXPECT_FALSE(view->headlineText->text().empty());
  EXPECT_EQ(view->headlineText->text(), view->nativeAd->GetHeadlineText());

  // 0.2 s, give or take the frame in which the ad came.
  RunUntil(shownAt + 0.2 - 2 * kDt);
  EXPECT_TRUE(view->nativeAd->GetRegisteredGameObjects(sdk::NativeAdView::Headline).empty());
  RunUntil(shownAt + 0.2 + kDt);
  const sdk::UnifiedNativeAd& ad = *view->nativeAd;
  EXPECT_EQ(ad.GetRegisteredGameObjects(sdk::NativeAdView::Headline),
            std::vector<GameObject*>{view->headlineText->gameObject()});
  EXPECT_EQ(ad.GetRegisteredGameObjects(sdk::NativeAdView::Image),
            std::vector<GameObject*>{view->imageTexture->gameObject()});
  // The button around the label, not the label.
  EXPECT_EQ(ad.GetRegisteredGameObjects(sdk::NativeAdView::CallToAction),
            std::vector<GameObject*>{view->callToActionText->gameObject()->parentObject()});
  EXPECT_TRUE(ad.impressionRecorded());

  // Past the load countdown (5 s), still inside the close countdown.
  RunUntil(5.1);
  EXPECT_EQ(ActiveBuildIndex(), scenes::kSplashScene);
  EXPECT_FALSE(splash->hasBegunGame());
  for (const auto& element : GameAd::ins->adList) EXPECT_EQ(element->state, AdState::None) << element->id;

  splash->buttonClose->Press();
  Frame();
  EXPECT_EQ(ActiveBuildIndex(), scenes::kGameScene);
  EXPECT_FALSE(splash);
  ASSERT_TRUE(GameAd::ins);
  EXPECT_EQ(GameAd::ins->stats.loadRequests, 3);
  EXPECT_EQ(CountEvent(AnEventNameAd::ADNativeSplashReq), 1);
  EXPECT_EQ(CountEvent(AnEventNameAd::ADNativeSplashImpression), 1);
}

// Left alone, a shown ad gives way when the ring round the close button is full.
TEST_F(SplashTest, CloseCountdownEndsTheSplashFiveSecondsAfterTheAdAppears) {
  StartSplash();
  Handle<GameSplashAd> splash = Splash();
  ASSERT_TRUE(RunUntilTrue([&] { return ContentShown(splash.get()); }, 1.0));
  const double shownAt = Time::time;
  ASSERT_TRUE(splash->timeoutClose->gameObject()->activeSelf());
  RunUntil(shownAt + 4.95);
  EXPECT_EQ(ActiveBuildIndex(), scenes::kSplashScene);
  RunUntil(shownAt + 5.1);
  EXPECT_EQ(ActiveBuildIndex(), scenes::kGameScene);
}

// Without a network the splash ends when the request fails, or at the load
// countdown when no answer comes at all; no ad card is ever shown.
TEST_F(SplashTest, NoNetworkEndsTheSplashAtTheFailureOrAtTheCountdown) {
  struct Case {
    const char* name;
    double failureRate, silentRate;
    double stillSplashAt, gameAt;
  };
  // The request goes out 0.2 s after the start and is answered 1 s later.
  const Case cases[] = {
      {"failure", 1.0, 0.0, 1.15, 1.3},
      {"no answer", 0.0, 1.0, 4.95, 5.1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart([&](sdk::AdNetworkSettings& s) {
      s.loadLatency = 1.0;
      s.failureRate = c.failureRate;
      s.silentRate = c.silentRate;
    });
    StartSplash();
    Handle<GameSplashAd> splash = Splash();
    ASSERT_TRUE(splash);
    RunUntil(c.stillSplashAt);
    EXPECT_EQ(ActiveBuildIndex(), scenes::kSplashScene);
    EXPECT_FALSE(ContentShown(splash.get()));
    RunUntil(c.gameAt);
    EXPECT_EQ(ActiveBuildIndex(), scenes::kGameScene);
    ASSERT_TRUE(GameAd::ins);
    EXPECT_EQ(GameAd::ins->stats.loadRequests, 3);
  }
}

// Close pressed twice, before the background load has started and during the
// wait for the ad: the game scene takes over once, and the ad manager is
// asked for its ads once (an element whose load ended between the presses is
// not asked again).
TEST_F(SplashTest, SecondPressOfCloseChangesNothing) {
  const double pressTimes[] = {0.05, 1.0};
  for (double pressAt : pressTimes) {
    SCOPED_TRACE(pressAt);
    Restart([](sdk::AdNetworkSettings& s) { s.silentRate = 1.0; });
    int gameLoads = 0;
    int listener = SceneManager::sceneLoaded().Add(
        [&](const std::string&, int index) { gameLoads += index == scenes::kGameScene; });
    StartSplash();
    Handle<GameSplashAd> splash = Splash();
    ASSERT_TRUE(splash);
    RunUntil(pressAt);
    ASSERT_EQ(ActiveBuildIndex(), scenes::kSplashScene);

    splash->buttonClose->Press();
    ASSERT_TRUE(splash->hasBegunGame());
    GameAd* ads = GameAd::ins.get();
    ASSERT_NE(ads, nullptr);
    ASSERT_EQ(ads->stats.loadRequests, 3);
    ads->adList.back()->state = AdState::End;
    splash->buttonClose->Press();
    EXPECT_EQ(ads->stats.loadRequests, 3);
    EXPECT_EQ(ads->adList.back()->state, AdState::End);

    RunUntil(pressAt + 0.5);
    EXPECT_EQ(ActiveBuildIndex(), scenes::kGameScene);
    EXPECT_EQ(gameLoads, 1);
    SceneManager::sceneLoaded().Remove(listener);
    // Closed before the ad was asked for: it is not asked for at all.
    EXPECT_EQ(CountEvent(AnEventNameAd::ADNativeSplashReq), pressAt < 0.2 ? 0 : 1);
  }
}

// The ad comes after the load countdown has ended the splash and the game
// scene has replaced it: nothing is shown, logged or touched.
TEST_F(SplashTest, LateAdReportIsIgnoredOnceTheSplashSceneIsGone) {
  Restart([](sdk::AdNetworkSettings& s) { s.loadLatency = 6.0; });
  StartSplash();
  Handle<GameSplashAd> splash = Splash();
  Handle<AdMobNativeView> view = splash->admob.get();
  RunUntil(5.2);
  ASSERT_EQ(ActiveBuildIndex(), scenes::kGameScene);
  EXPECT_FALSE(view);
  RunUntil(7.0);
  EXPECT_EQ(ActiveBuildIndex(), scenes::kGameScene);
  EXPECT_EQ(CountEvent(AnEventNameAd::ADNativeSplashReq), 1);
  EXPECT_EQ(CountEvent(AnEventNameAd::ADNativeSplashImpression), 0);
}
