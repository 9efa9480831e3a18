/*
 * Drives the ad objects against the local ad network and checks when their callbacks arrive, what
 * they carry and how a full-screen ad suspends and resumes the engine. A test that loads an ad
 * sends a request and then lets network time pass, either through AdvanceTime or, with the clock
 * set to engine frames, by running frames. Callbacks and component events go into a Journal, whose
 * order of entries is what the tests compare. The last two tests need no ad: they check the
 * validation of the network's settings and the pixels of the test creatives.
 */
#include "SdkFixture.h"

#include "sdk/ads/AdLoader.h"
#include "sdk/ads/AdOverlay.h"
#include "sdk/ads/AdTexture.h"
#include "sdk/ads/BannerView.h"
#include "sdk/ads/InterstitialAd.h"
#include "sdk/ads/MobileAds.h"
#include "sdk/ads/RewardedAd.h"

#include "engine/core/GameObject.h"
#include "engine/core/MainThread.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <utility>

using sdk::AdOverlay;

namespace {

// Notes its updates and pauses; the one given an ad shows it in its Update.
class PauseWatcher : public engine::Component {
 public:
  // The ad is borrowed, not owned, and has to live until the first Update has shown it. Without
  // one the watcher only takes notes.
  PauseWatcher(Journal* journal, std::string id, sdk::InterstitialAd* ad = nullptr)
      : journal_(journal), id_(std::move(id)), ad_(ad) {}
  void Update() override {
    journal_->Note(id_ + ".Update");
    // The pointer is emptied before Show is called, so the ad is shown once only, although Update
    // runs again after the game resumes.
    if (ad_ != nullptr) std::exchange(ad_, nullptr)->Show();
  }
  void OnApplicationPause(bool paused) override { journal_->Note(id_ + (paused ? ".paused" : ".resumed")); }

 private:
  Journal* journal_;
  std::string id_;
  sdk::InterstitialAd* ad_;
};

// Counts the presses the game's updates see.
class PressWatcher : public engine::Component {
 public:
  void Update() override {
    // Asks from inside an update, so a press that comes and goes while the updates are suspended
    // is not counted.
    if (engine::Input::GetMouseButtonDown(0)) ++presses;
  }
  int presses = 0;
};

}  // namespace

TEST_F(SdkTest, MobileAdsInitialiseCompletesOnTheWorker) {
  Journal j;
  sdk::MobileAds::Initialize("ca-app-pub-0000000000000000~0000000000", [&j](sdk::InitializationStatus status) {
    j.Note(status.getAdapterStatusMap().empty() ? "empty" : "ready");
  });
  // No time needs to pass for the initialisation, but the clock call is still what lets its
  // completion through.
  Net().AdvanceTime(0.0);
  EXPECT_EQ(j.entries(), Entries{"ready"});
  // The callback ran on another thread than the caller's, so code placed in it cannot count on
  // being on the main thread.
  EXPECT_NE(j.threads()[0], std::this_thread::get_id());
}

TEST_F(SdkTest, CallbackForADestroyedAdIsDropped) {
  Journal j;
  auto banner = std::make_unique<sdk::BannerView>("ca-app-pub-0000000000000000/0000000003", sdk::AdSize::Banner,
                                                  sdk::AdPosition::Bottom);
  Watch(*banner, j);
  banner->LoadAd(Request());
  auto reward = std::make_unique<sdk::RewardedAd>("ca-app-pub-0000000000000000/0000000002");
  Watch(*reward, j);
  reward->LoadAd(Request());

  banner->Destroy();  // the SDK's destroy: the object lives on, silent
  reward.reset();     // gone altogether
  // The other tests have their ads after 1 second, so 5 seconds leave ample time for both requests
  // to be answered. The empty journal therefore means that the answers were dropped, not that they
  // are still to come.
  Net().AdvanceTime(5.0);
  EXPECT_TRUE(j.entries().empty());
  EXPECT_TRUE(AdOverlay::Current().banners.empty());

  // An ad destroyed from inside its own callback hears nothing after it.
  auto ad = std::make_unique<sdk::InterstitialAd>("ca-app-pub-0000000000000000/0000000001");
  // The handler captures the owning pointer by reference so that it can destroy the very ad that
  // is calling it. The reset comes last, so the handler uses nothing of its own after the ad is
  // gone.
  ad->OnAdLoaded.Add([&] {
    j.Note("loaded");
    ad.reset();
  });
  ad->LoadAd(Request());
  Net().AdvanceTime(1.0);
  EXPECT_EQ(j.entries(), Entries{"loaded"});
  EXPECT_EQ(ad, nullptr);
}

// The game shows its ads from its updates; the pause must not land in the
// middle of them, but at the next frame's start.
TEST_F(SdkTest, ShowFromAnUpdateSuspendsAtTheNextFrame) {
  engine::SceneManager::CreateScene("game");
  sdk::InterstitialAd ad("ca-app-pub-0000000000000000/0000000001");
  ad.LoadAd(Request());
  Net().AdvanceTime(1.0);
  Journal j;
  auto* go = engine::GameObject::Create("Watchers");
  go->AddComponent<PauseWatcher>(&j, "a");
  // Only the middle watcher gets the ad. That leaves one update before the Show and one after it,
  // and the one after it would be missing if the pause cut the round short.
  go->AddComponent<PauseWatcher>(&j, "b", &ad);
  go->AddComponent<PauseWatcher>(&j, "c");
  Frame();
  EXPECT_EQ(j.entries(), (Entries{"a.Update", "b.Update", "c.Update"}));
  EXPECT_FALSE(engine::Engine::Instance().suspended());
  Frame();
  EXPECT_TRUE(engine::Engine::Instance().suspended());
  // A further frame while suspended must add nothing, neither updates nor a second round of
  // pauses.
  Frame();
  EXPECT_EQ(j.entries(), (Entries{"a.Update", "b.Update", "c.Update", "a.paused", "b.paused", "c.paused"}));

  Net().AdvanceTime(10.0);
  engine::Input::InjectTap(AdOverlay::CloseButtonRect().center());
  Frame();
  EXPECT_FALSE(engine::Engine::Instance().suspended());
  EXPECT_EQ(j.Count("a.resumed"), 1u);
  Frame();
  // Two in all: one before the pause and one in the frame just run. The frame that took the
  // closing tap resumed the game but ran no updates, or this would be three.
  EXPECT_EQ(j.Count("a.Update"), 2u);
}

// The frame in which an ad closes by itself as the clock moves runs the game:
// a player who sees the ad gone and taps in that frame is heard.
TEST_F(SdkTest, ATapInTheFrameAnAdClosesByItselfReachesTheGame) {
  engine::SceneManager::CreateScene("game");
  // From here on network time moves with the frames, so this test never calls AdvanceTime.
  Net().SetClock(sdk::AdClock::EngineFrames);
  Configure([](sdk::AdNetworkSettings& s) {
    s.interstitialCloseDelay = 0.5;
    s.autoClose = true;
  });
  sdk::InterstitialAd ad("ca-app-pub-0000000000000000/0000000001");
  ad.LoadAd(Request());
  // Eight frames of 0.125 s make the 1 second in which the ad loads. The step is exact in binary,
  // so the sum carries no rounding error.
  for (int i = 0; i < 8; ++i) Frame(0.125f);
  ad.Show();
  // Outside an update the Show suspends the engine at once, unlike the Show from an update in the
  // test above.
  ASSERT_TRUE(engine::Engine::Instance().suspended());

  auto* watcher = engine::GameObject::Create("Watcher")->AddComponent<PressWatcher>();
  bool tapped = false;
  // Where the autoplayer looks: before the frame's input is applied.
  const int hook = engine::Engine::Instance().AddHook(
      engine::FramePhase::Input,
      [&] {
        // Taps in the first frame whose input phase finds no ad on screen; the flag keeps it to a
        // single tap.
        if (!tapped && !Net().FullScreen()) {
          engine::Input::InjectTap({540.0f, 960.0f});
          tapped = true;
        }
      },
      50);
  // The loop ends with the frame in which the tap was made, and no frame follows it. The press
  // counted below must therefore have been seen by the updates of that same frame. Eight frames
  // cover 1 second, twice the close delay of 0.5 s.
  for (int i = 0; i < 8 && !tapped; ++i) Frame(0.125f);
  // The hook refers to locals of this test, so it has to go before they do.
  engine::Engine::Instance().RemoveHook(hook);
  ASSERT_TRUE(tapped);
  EXPECT_EQ(watcher->presses, 1);
}

TEST_F(SdkTest, NativeLoaderDeliversAnAdWithItsAssets) {
  engine::SceneManager::CreateScene("native");
  auto loader = sdk::AdLoader::Builder("ca-app-pub-0000000000000000/0000000004").ForUnifiedNativeAd().Build();
  std::shared_ptr<sdk::UnifiedNativeAd> ad;
  // Keeping the shared pointer keeps the ad alive after the callback's arguments are gone.
  loader->OnUnifiedNativeAdLoaded.Add([&](const sdk::UnifiedNativeAdEventArgs& args) { ad = args.nativeAd; });
  loader->LoadAd(Request());
  Net().AdvanceTime(1.0);
  ASSERT_NE(ad, nullptr);
  EXPECT_FALSE(ad->GetHeadlineText().empty());
  EXPECT_FALSE(ad->GetBodyText().empty());
  EXPECT_FALSE(ad->GetCallToActionText().empty());
  ASSERT_NE(ad->GetIconTexture(), nullptr);
  ASSERT_NE(ad->GetAdChoicesLogoTexture(), nullptr);
  ASSERT_EQ(ad->GetImageTextures().size(), 1u);
  const sdk::AdTexture& image = *ad->GetImageTextures()[0];
  EXPECT_EQ(image.pixels.size(), static_cast<size_t>(image.width * image.height * 4));
  EXPECT_NE(image.PixelAt(image.width / 2, image.height / 2), image.PixelAt(0, 0)) << "a pattern, not a blank";

  EXPECT_FALSE(ad->impressionRecorded());
  EXPECT_FALSE(ad->RegisterHeadlineTextGameObject(nullptr));
  auto* headline = engine::GameObject::Create("Headline");
  auto* image1 = engine::GameObject::Create("Image");
  EXPECT_TRUE(ad->RegisterHeadlineTextGameObject(headline));
  // The result counts the objects accepted: the null is passed over, so two entries give 1.
  EXPECT_EQ(ad->RegisterImageGameObjects({image1, nullptr}), 1);
  // No Show is called for a native ad here; the impression is on record once views have been
  // registered.
  EXPECT_TRUE(ad->impressionRecorded());
  EXPECT_EQ(ad->GetRegisteredGameObjects(sdk::NativeAdView::Headline), std::vector<engine::GameObject*>{headline});
  EXPECT_EQ(ad->GetRegisteredGameObjects(sdk::NativeAdView::Image), std::vector<engine::GameObject*>{image1});
}

TEST_F(SdkTest, BadSettingsFallBackToTheirDefaultsWithALogLine) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const sdk::AdNetworkSettings d;
  struct Case {
    const char* name;
    double sdk::AdNetworkSettings::*field;
    double bad;
  };
  // The bad values lie on both sides of the allowed ranges. NaN has rows of its own because every
  // ordered comparison with it is false, so a check written as "below 0 or above 1" would let it
  // through.
  const Case cases[] = {
      {"fillRate", &sdk::AdNetworkSettings::fillRate, 1.5},
      {"fillRate", &sdk::AdNetworkSettings::fillRate, nan},
      {"loadLatency", &sdk::AdNetworkSettings::loadLatency, -1.0},
      {"failureRate", &sdk::AdNetworkSettings::failureRate, -0.1},
      {"silentRate", &sdk::AdNetworkSettings::silentRate, std::numeric_limits<double>::infinity()},
      {"videoLength", &sdk::AdNetworkSettings::videoLength, 0.0},
      {"interstitialCloseDelay", &sdk::AdNetworkSettings::interstitialCloseDelay, nan},
  };
  for (const Case& c : cases) {
    engine::Log::StartCapture();
    sdk::AdNetworkSettings s;
    s.*c.field = c.bad;
    // Each row spoils one field only. In the loadLatency row this writes the same bad value again
    // instead of repairing it, and so one log line is right for every row.
    s.loadLatency = c.field == &sdk::AdNetworkSettings::loadLatency ? c.bad : 2.5;  // a good value stays
    EXPECT_FALSE(s.Validate()) << c.name;
    EXPECT_EQ(s.*c.field, d.*c.field) << c.name;
    if (c.field != &sdk::AdNetworkSettings::loadLatency) {
      EXPECT_EQ(s.loadLatency, 2.5);
    }
    auto lines = engine::Log::Captured();
    ASSERT_EQ(lines.size(), 1u) << c.name;
    EXPECT_NE(lines[0].find(c.name), std::string::npos) << lines[0];
  }
  sdk::AdNetworkSettings good;
  // Both ends of the range, 0 and 1, are valid rates and must pass without a log line.
  good.fillRate = 0.0;
  good.silentRate = 1.0;
  engine::Log::StartCapture();
  EXPECT_TRUE(good.Validate());
  EXPECT_TRUE(engine::Log::Captured().empty());
}

// A test creative, whatever its size: a light border a sixteenth of the
// shorter side wide (at least one pixel), and inside it two colours in
// stripes that run along the diagonals (x + y the same, the same colour).
TEST(AdTextureTest, TestCreativesAreBorderedDiagonalStripes) {
  struct Size {
    int w, h;
  };
  for (Size s : {Size{1, 1}, Size{3, 2}, Size{40, 40}, Size{128, 128}, Size{320, 50}, Size{320, 480}}) {
    SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
    const sdk::AdTexture t = sdk::AdTexture::TestCreative(s.w, s.h, 2);
    ASSERT_EQ(t.width, s.w);
    ASSERT_EQ(t.height, s.h);
    ASSERT_EQ(t.pixels.size(), static_cast<size_t>(s.w * s.h * 4));
    // Whole-number division: 320x50 gives 50 / 16 = 3 and 320x480 gives 20, while 3x2 gives 0 and
    // is raised to 1. The 1x1 and 3x2 pictures are then all border.
    const int border = std::max(1, std::min(s.w, s.h) / 16);
    std::set<uint32_t> inside;
    int offDiagonal = 0;
    for (int y = 0; y < s.h; ++y) {
      for (int x = 0; x < s.w; ++x) {
        const bool edge = x < border || y < border || x >= s.w - border || y >= s.h - border;
        const uint32_t p = t.PixelAt(x, y);
        if (edge) {
          ASSERT_EQ(p, 0xf5f5f5ffu) << x << "," << y;
          continue;
        }
        inside.insert(p);
        // The neighbour one to the right and one row less has the same x + y. It is compared only
        // if it lies inside too: y > border keeps y - 1 off the border, whose colour would differ.
        const bool nextInside = x + 1 < s.w - border && y > border;
        if (nextInside && t.PixelAt(x + 1, y - 1) != p) ++offDiagonal;
      }
    }
    EXPECT_EQ(offDiagonal, 0);
    EXPECT_LE(inside.size(), 2u);
    // Only the larger sizes must show both stripe colours; the smallest have no inside at all.
    if (s.w >= 40 && s.h >= 40) {
      EXPECT_EQ(inside.size(), 2u);
    }
  }
}
