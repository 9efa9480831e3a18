// What the network has on screen: banners, full-screen ads, their close
// buttons and when a video pays, as the overlay shows them.
#include "tests/sdk/SdkFixture.h"

#include "sdk/ads/AdOverlay.h"
#include "sdk/ads/BannerView.h"
#include "sdk/ads/InterstitialAd.h"
#include "sdk/ads/RewardedAd.h"

#include "engine/input/Input.h"

using sdk::AdOverlay;

namespace {

// A ten-second rewarded video, loaded and now on screen; its callbacks go to j.
void ShowVideo(sdk::RewardedAd& ad, Journal& j, bool autoClose) {
  SdkTest::Configure([autoClose](sdk::AdNetworkSettings& s) {
    s.videoLength = 10.0;
    s.autoClose = autoClose;
  });
  Watch(ad, j);
  ad.LoadAd(Request());
  SdkTest::Net().AdvanceTime(1.0);
  // The video runs from this moment, at one second on the network's clock, so a later
  // AdvanceTime(5.0) puts it at its half.
  ad.Show();
}

}  // namespace

TEST_F(SdkTest, BannerShowsAtTheBottomCentreAndHidesAndGoes) {
  sdk::BannerView banner("ca-app-pub-0000000000000000/0000000003", sdk::AdSize::Banner, sdk::AdPosition::Bottom);
  Journal j;
  Watch(banner, j);
  banner.LoadAd(Request());
  // Read straight after LoadAd, with the clock still standing, so the answer cannot have come.
  EXPECT_TRUE(AdOverlay::Current().banners.empty()) << "nothing before it has loaded";
  Net().AdvanceTime(1.0);
  EXPECT_EQ(j.entries(), Entries{"loaded"});

  // 1080 px wide is 3 px per dp: 960 x 150, centred on the bottom edge.
  auto view = AdOverlay::Current();
  ASSERT_EQ(view.banners.size(), 1u);
  EXPECT_EQ(view.banners[0].rect, engine::Rect(60, 0, 960, 150));
  ASSERT_NE(view.banners[0].creative, nullptr);
  EXPECT_EQ(view.banners[0].creative->width, 320);
  EXPECT_EQ(view.banners[0].creative->height, 50);
  EXPECT_EQ(view.fullScreen, AdOverlay::FullScreen::None);

  banner.Hide();
  EXPECT_TRUE(AdOverlay::Current().banners.empty());
  // (540, 75) is the middle of the banner: 60 + 960 / 2 across and 150 / 2 up. The same point is
  // tapped again once the banner is back, so only its visibility differs.
  EXPECT_FALSE(AdOverlay::HandleTap({540, 75})) << "a hidden banner takes no tap";
  banner.Show();
  EXPECT_EQ(AdOverlay::Current().banners.size(), 1u);

  // A tap opens the advertiser's page and comes back.
  EXPECT_TRUE(AdOverlay::HandleTap({540, 75}));
  // Moving the clock by nothing still hands out the callbacks that are due; without it the journal
  // could be read too early.
  Net().AdvanceTime(0.0);
  EXPECT_EQ(j.entries(), (Entries{"loaded", "opening", "closed"}));

  banner.Destroy();
  EXPECT_TRUE(AdOverlay::Current().banners.empty());
  banner.LoadAd(Request());
  Net().AdvanceTime(2.0);
  // Two seconds are twice the load latency, so an answer would have arrived. The journal still
  // holds just loaded, opening and closed.
  EXPECT_EQ(j.entries().size(), 3u) << "a destroyed banner loads nothing";
}

TEST_F(SdkTest, ShowingAnUnloadedAdShowsNothing) {
  sdk::RewardedAd reward("ca-app-pub-0000000000000000/0000000002");
  sdk::InterstitialAd interstitial("ca-app-pub-0000000000000000/0000000001");
  Journal rj, ij;
  Watch(reward, rj);
  Watch(interstitial, ij);
  reward.Show();
  interstitial.Show();
  Net().AdvanceTime(0.0);
  // The rewarded ad reports the refused show. Watch notes failedToShow only for ads with a reward
  // callback, so the interstitial's journal stays empty.
  EXPECT_EQ(rj.entries(), Entries{"failedToShow"});
  EXPECT_TRUE(ij.entries().empty());
  EXPECT_EQ(AdOverlay::Current().fullScreen, AdOverlay::FullScreen::None);
  EXPECT_FALSE(engine::Engine::Instance().suspended());

  // Good for one show only.
  interstitial.LoadAd(Request());
  Net().AdvanceTime(1.0);
  interstitial.Show();
  // Show uses up the loaded ad at once, before the clock moves; another show needs another load.
  EXPECT_FALSE(interstitial.IsLoaded());
}

TEST_F(SdkTest, RewardedVideoRunToItsEndPaysThenCloses) {
  sdk::RewardedAd ad("ca-app-pub-0000000000000000/0000000002");
  Journal j;
  ShowVideo(ad, j, true);
  engine::Engine& e = engine::Engine::Instance();
  // Show stops the game directly, without waiting for a frame or for the opening callback.
  EXPECT_TRUE(e.suspended());
  EXPECT_TRUE(e.applicationPaused());

  Net().AdvanceTime(5.0);
  auto view = AdOverlay::Current();
  EXPECT_EQ(view.fullScreen, AdOverlay::FullScreen::RewardedVideo);
  EXPECT_FLOAT_EQ(view.progress, 0.5f);
  // The button is there halfway through, since a rewarded video may be left early at the price of
  // its reward.
  EXPECT_TRUE(view.closeButtonVisible);
  EXPECT_EQ(j.entries(), (Entries{"loaded", "opening"}));

  // Reaches the tenth second exactly. The reward and the close both come in this one step, and the
  // reward must come first.
  Net().AdvanceTime(5.0);
  EXPECT_EQ(j.entries(), (Entries{"loaded", "opening", "reward:coins", "closed"}));
  EXPECT_EQ(AdOverlay::Current().fullScreen, AdOverlay::FullScreen::None);
  Frame();  // the close reaches the main thread
  EXPECT_FALSE(e.suspended());
  EXPECT_FALSE(e.applicationPaused());
}

TEST_F(SdkTest, RewardedVideoWaitsForItsCloseButtonUnlessAutoClosing) {
  sdk::RewardedAd ad("ca-app-pub-0000000000000000/0000000002");
  Journal j;
  ShowVideo(ad, j, false);
  // Three times the video's length: progress stays at 1, and the final journal shows that the
  // reward was paid only once.
  Net().AdvanceTime(30.0);
  auto view = AdOverlay::Current();
  EXPECT_TRUE(view.rewardEarned);
  EXPECT_FLOAT_EQ(view.progress, 1.0f);
  EXPECT_EQ(j.Count("closed"), 0u);
  EXPECT_TRUE(engine::Engine::Instance().suspended());

  EXPECT_TRUE(AdOverlay::HandleTap(view.closeButton.center()));
  // A tap on the main thread resumes the game at once, whereas an automatic close has to wait for
  // the next frame. The closed callback still needs the network's turn below.
  EXPECT_FALSE(engine::Engine::Instance().suspended());
  Net().AdvanceTime(0.0);
  EXPECT_EQ(j.entries(), (Entries{"loaded", "opening", "reward:coins", "closed"}));
}

TEST_F(SdkTest, RewardedVideoClosedEarlyPaysNothing) {
  sdk::RewardedAd ad("ca-app-pub-0000000000000000/0000000002");
  Journal j;
  ShowVideo(ad, j, true);
  // A tenth of a second short of the end, to show that nearly finished earns nothing.
  Net().AdvanceTime(9.9);
  EXPECT_TRUE(AdOverlay::HandleTap({10, 10})) << "a full-screen ad takes every tap";
  EXPECT_EQ(AdOverlay::Current().fullScreen, AdOverlay::FullScreen::RewardedVideo) << "but only its button closes it";
  EXPECT_TRUE(AdOverlay::HandleTap(AdOverlay::CloseButtonRect().center()));
  // Runs well past the moment the video would have ended, so a reward left pending would show up
  // in the journal.
  Net().AdvanceTime(60.0);
  EXPECT_EQ(j.entries(), (Entries{"loaded", "opening", "closed"}));
  EXPECT_FALSE(engine::Engine::Instance().suspended());
}

TEST_F(SdkTest, InterstitialCloseButtonAppearsAfterItsDelay) {
  Configure([](sdk::AdNetworkSettings& s) { s.interstitialCloseDelay = 3.0; });
  sdk::InterstitialAd ad("ca-app-pub-0000000000000000/0000000001");
  Journal j;
  Watch(ad, j);
  // Watch does not note this callback, so the test adds it to the same journal to see its place in
  // the order.
  ad.OnAdLeavingApplication.Add([&j] { j.Note("leaving"); });
  ad.LoadAd(Request());
  Net().AdvanceTime(1.0);
  ad.Show();
  engine::Engine& e = engine::Engine::Instance();
  EXPECT_TRUE(e.suspended());

  Net().AdvanceTime(2.5);
  auto view = AdOverlay::Current();
  EXPECT_EQ(view.fullScreen, AdOverlay::FullScreen::Interstitial);
  EXPECT_FALSE(view.closeButtonVisible);
  // 3.0 seconds of delay less the 2.5 that have passed.
  EXPECT_FLOAT_EQ(view.closeCountdown, 0.5f);
  // The tap is taken, so it does not reach the game, but it neither closes the ad nor follows it:
  // the journal ends with a single leaving, from the tap on the creative below.
  EXPECT_TRUE(AdOverlay::HandleTap(view.closeButton.center()));
  EXPECT_EQ(AdOverlay::Current().fullScreen, AdOverlay::FullScreen::Interstitial) << "too early to close";
  EXPECT_TRUE(AdOverlay::HandleTap(view.creativeRect.center()));  // follows the ad

  Net().AdvanceTime(0.5);
  EXPECT_TRUE(AdOverlay::Current().closeButtonVisible);
  // While suspended the game's frame stands still, but taps still reach the ad.
  engine::Input::InjectPointerDown(view.closeButton.center());
  engine::Input::InjectPointerUp(view.creativeRect.center());  // slid off: no tap
  // The press was on the button and the release on the creative. Neither acts: the ad stays, and
  // no second leaving is noted.
  Frame();
  EXPECT_TRUE(e.suspended());
  // Press and release both on the button: this one closes the ad during the frame, and the game
  // runs again as soon as that frame is over.
  engine::Input::InjectTap(view.closeButton.center());
  Frame();
  EXPECT_FALSE(e.suspended());
  EXPECT_FALSE(e.applicationPaused());
  Net().AdvanceTime(0.0);
  EXPECT_EQ(j.entries(), (Entries{"loaded", "opening", "leaving", "closed"}));
}
