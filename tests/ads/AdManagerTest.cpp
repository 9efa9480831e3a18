#include "AdsFixture.h"

#include "ads/AdMobBanner.h"
#include "engine/core/GameObject.h"
#include "engine/core/MainThread.h"

#include <optional>

namespace {

using engine::Time;

void RunUntil(double time) {
  while (Time::time + 1e-9 < time) AdsTest::Frames(1);
}

// Holds the game at time scale 0 for a long stretch of real time.
void PauseAWhile() {
  const double before = Time::time;
  Time::timeScale = 0.0f;
  AdsTest::Frames(400);
  Time::timeScale = 1.0f;
  EXPECT_EQ(Time::time, before);
}

std::vector<AdState> States(const GameAd& ad) {
  std::vector<AdState> out;
  for (const auto& e : ad.adList) out.push_back(e->state);
  return out;
}

std::vector<AdState> All(AdState s) { return {s, s, s}; }

}  // namespace

TEST_F(AdsTest, ElementsFollowTheConfiguredListsAndNothingLoadsBeforeAsked) {
  GameAd* ad = StartAds();
  ASSERT_NE(ad, nullptr);
  EXPECT_TRUE(ad->isInitSdk);
  ASSERT_EQ(ad->adList.size(), 3u);
  const std::pair<std::string, AdType> expected[] = {
      {Banner(), AdType::Banner}, {Interstitial(), AdType::Interstitial}, {Rewarded(), AdType::Reward}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(ad->adList[i]->id, expected[i].first);
    EXPECT_EQ(ad->adList[i]->adType, expected[i].second);
    EXPECT_EQ(ad->GetAdElement(expected[i].first), ad->adList[i].get());
  }
  EXPECT_EQ(States(*ad), All(AdState::None));
  EXPECT_EQ(Net().PendingCallbacks(), 0u);
}

// A load the network never answers ends on the first frame beyond 20 s and
// goes out again 1 s later; a pause stops both clocks.
TEST_F(AdsTest, HangingLoadEndsAfterTwentySecondsAndIsRequestedOneSecondLater) {
  for (bool paused : {false, true}) {
    SCOPED_TRACE(paused ? "paused on the way" : "straight");
    Restart([](sdk::AdNetworkSettings& s) { s.silentRate = 1.0; });
    GameAd* ad = StartAds();
    ASSERT_EQ(Time::time, 0.5);
    ad->LoadAll();
    EXPECT_EQ(States(*ad), All(AdState::Loading));
    EXPECT_EQ(ad->adList[0]->startTime, 0.5f);

    if (paused) {
      RunUntil(10.0);
      PauseAWhile();
    }
    RunUntil(20.5);  // exactly 20 s since the request
    EXPECT_EQ(States(*ad), All(AdState::Loading));
    Frame();
    EXPECT_EQ(States(*ad), All(AdState::End));
    EXPECT_EQ(ad->adList[1]->endTime, 20.75f);
    EXPECT_EQ(ad->stats.timeouts, 3);

    if (paused) PauseAWhile();
    RunUntil(21.5);
    EXPECT_EQ(States(*ad), All(AdState::End));
    Frame();
    EXPECT_EQ(States(*ad), All(AdState::Loading));
    EXPECT_EQ(ad->adList[2]->startTime, 21.75f);
    EXPECT_EQ(ad->stats.loadRequests, 6);
  }
}

TEST_F(AdsTest, RequestingTwiceSendsEachLoadOnceAndLeavesBusyElementsAlone) {
  GameAd* ad = StartAds();
  ad->LoadAll();
  ad->ReqAllAd();
  EXPECT_EQ(Net().PendingCallbacks(), 3u);
  EXPECT_EQ(ad->stats.loadRequests, 3);

  // The answers are raised on the network's worker and reach the elements only
  // in the next frame, on the main thread.
  bool onMainThread = false;
  ad->adList[0]->EventLoaded.Add([&](AdElement*) { onMainThread = engine::MainThread::IsMainThread(); });
  Net().AdvanceTime(1.0);
  EXPECT_EQ(States(*ad), All(AdState::Loading));
  Frame();
  EXPECT_TRUE(onMainThread);
  EXPECT_EQ(States(*ad), All(AdState::Loaded));

  ad->ShowAd(Banner(), true);
  ad->ReqAllAd();
  EXPECT_EQ(Net().PendingCallbacks(), 0u);
  EXPECT_EQ(ad->stats.loadRequests, 3);
  EXPECT_EQ(States(*ad), (std::vector<AdState>{AdState::Show, AdState::Loaded, AdState::Loaded}));
}

TEST_F(AdsTest, BannerWishIsKeptAcrossLoadsAndHidingWaitsForTheNextOne) {
  Configure([](sdk::AdNetworkSettings& s) { s.bannerRefresh = 30.0; });
  GameAd* ad = StartAds();
  AdElement* banner = ad->GetAdElement(Banner());
  ad->ShowAd(Banner(), true);  // before anything was requested
  EXPECT_EQ(banner->state, AdState::None);
  ad->LoadAll();
  Answer();
  EXPECT_EQ(banner->state, AdState::Show);
  EXPECT_TRUE(banner->isVisible);
  ASSERT_EQ(Net().VisibleBanners().size(), 1u);
  EXPECT_EQ(Net().VisibleBanners()[0].size, sdk::AdSize::Banner);
  EXPECT_EQ(Net().VisibleBanners()[0].position, sdk::AdPosition::Bottom);

  // In Show, a withdrawal is only stored; the refreshed banner applies it.
  ad->ShowAd(Banner(), false);
  EXPECT_EQ(banner->state, AdState::Show);
  EXPECT_EQ(Net().VisibleBanners().size(), 1u);
  Answer(31.0);  // the refresh goes out 30 s after the load, answered 1 s later
  EXPECT_EQ(banner->state, AdState::Loaded);
  EXPECT_TRUE(Net().VisibleBanners().empty());

  ad->ShowAd(Banner(), true);
  EXPECT_EQ(banner->state, AdState::Show);
  EXPECT_EQ(Net().VisibleBanners().size(), 1u);
}

namespace {

// Closes whatever full-screen ad is up and hands the close to the game.
void CloseFullScreen() {
  sdk::LocalAdNetwork& net = sdk::LocalAdNetwork::Instance();
  net.AdvanceTime(net.settings().interstitialCloseDelay);
  ASSERT_TRUE(net.CloseFullScreen());
  AdsTest::Frames(1);  // the overlay resumes the game
  net.AdvanceTime(0.0);
  AdsTest::Frames(1);
}

}  // namespace

TEST_F(AdsTest, FullScreenWishWaitsForTheNextLoadAndOneShowUsesItUp) {
  for (bool rewarded : {false, true}) {
    SCOPED_TRACE(rewarded ? "rewarded" : "interstitial");
    Restart([](sdk::AdNetworkSettings&) {});
    GameAd* ad = StartAds();
    const std::string& unit = rewarded ? Rewarded() : Interstitial();
    AdElement* element = ad->GetAdElement(unit);
    ad->LoadAll();

    // Wished while loading: shown as soon as it loads, and the wish is spent.
    ad->ShowAd(unit, true);
    EXPECT_EQ(element->state, AdState::Loading);
    Answer();
    EXPECT_EQ(element->state, AdState::Show);
    EXPECT_FALSE(element->isVisible);
    ASSERT_TRUE(Net().FullScreen().has_value());
    EXPECT_EQ(Net().FullScreen()->unitId, unit);

    // Closed: End at once, loading again 1 s later, and not shown again.
    CloseFullScreen();
    EXPECT_EQ(element->state, AdState::End);
    const double ended = Time::time;
    RunUntil(ended + 1.0);
    EXPECT_EQ(element->state, AdState::Loading);
    Answer();
    EXPECT_EQ(element->state, AdState::Loaded);
    EXPECT_FALSE(Net().FullScreen().has_value());
  }
}

TEST_F(AdsTest, WithdrawnFullScreenWishIsNotShownAtLoad) {
  GameAd* ad = StartAds();
  ad->LoadAll();
  for (const std::string& unit : {Interstitial(), Rewarded()}) {
    ad->ShowAd(unit, true);
    ad->ShowAd(unit, false);
  }
  Answer();
  EXPECT_EQ(ad->GetAdElement(Interstitial())->state, AdState::Loaded);
  EXPECT_EQ(ad->GetAdElement(Rewarded())->state, AdState::Loaded);
  EXPECT_FALSE(Net().FullScreen().has_value());
}

// The reward carries the unit, the kind the screen stored after its show
// request, and 0 whatever the network pays; a video closed early pays nothing.
TEST_F(AdsTest, RewardIsRelayedWithTheUnitTheStoredKindAndZero) {
  struct Case {
    bool watchedToTheEnd;
    size_t rewards;
  };
  for (const Case& c : {Case{true, 1}, Case{false, 0}}) {
    SCOPED_TRACE(c.watchedToTheEnd ? "watched" : "closed early");
    Restart([](sdk::AdNetworkSettings& s) { s.videoLength = 15.0; });
    GameAd* ad = StartAds();
    std::vector<std::tuple<std::string, std::string, float>> got;
    GameAd::EventRewardedVideoReceivedReward.Add(
        [&](std::string id, std::string kind, float value) { got.emplace_back(id, kind, value); });
    ad->LoadAll();
    Answer();
    ad->ShowAd(Rewarded(), true);
    ad->rewardType = "REWARD_GETQUITUPLECOIN";
    ASSERT_EQ(ad->GetAdElement(Rewarded())->state, AdState::Show);

    if (c.watchedToTheEnd) Answer(15.0);
    CloseFullScreen();
    Frames(8);
    ASSERT_EQ(got.size(), c.rewards);
    if (c.rewards == 1) {
      EXPECT_EQ(got[0], std::make_tuple(Rewarded(), std::string("REWARD_GETQUITUPLECOIN"), 0.0f));
    }
    EXPECT_EQ(ad->stats.rewards, static_cast<int>(c.rewards));
    EXPECT_EQ(ad->rewardType, "REWARD_GETQUITUPLECOIN");  // never cleared
  }
}

// With another full-screen ad up the network refuses a show; the element
// must not sit in Show for the rest of the run.
TEST_F(AdsTest, RefusedShowEndsTheElementAndItLoadsAgain) {
  GameAd* ad = StartAds();
  ad->LoadAll();
  Answer();
  ad->ShowAd(Rewarded(), true);
  ad->ShowAd(Interstitial(), true);  // refused: the video is up
  Frame();
  AdElement* interstitial = ad->GetAdElement(Interstitial());
  EXPECT_EQ(interstitial->state, AdState::End);
  CloseFullScreen();
  RunUntil(Time::time + 1.0);
  EXPECT_EQ(interstitial->state, AdState::Loading);
}

TEST_F(AdsTest, UnknownUnitGivesNoElementAndOneWarning) {
  GameAd* ad = StartAds();
  engine::Log::StartCapture();
  EXPECT_EQ(ad->GetAdElement("ca-app-pub-0000000000000000/0000000000"), nullptr);
  ad->ShowAd(MoPubAdUnit::NativeAdUnits.front(), true);
  int warnings = 0;
  for (const std::string& line : engine::Log::Captured()) warnings += line.starts_with("warn");
  EXPECT_EQ(warnings, 2);
  EXPECT_EQ(ad->stats.showRequests, 0);
  EXPECT_TRUE(LoggedEvents().empty());
  EXPECT_EQ(States(*ad), All(AdState::None));
}

// Every show request is logged at once, loaded or not; every impression when
// the ad opens (a banner opens when tapped).
TEST_F(AdsTest, ShowRequestsAndImpressionsAreLoggedByKind) {
  struct Case {
    const std::string& unit;
    const char* req;
    const char* impression;
  };
  const Case cases[] = {
      {Banner(), "ad_banner_req", "ad_banner_impression"},
      {Interstitial(), "ad_interstitial_req", "ad_interstitial_impression"},
      {Rewarded(), "ad_reward_req", "ad_reward_impression"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.req);
    Restart([](sdk::AdNetworkSettings&) {});
    GameAd* ad = StartAds();
    const size_t earlier = LoggedEvents().size();
    auto logged = [&] {
      std::vector<std::string> all = LoggedEvents();
      return std::vector<std::string>(all.begin() + static_cast<long>(earlier), all.end());
    };
    ad->ShowAd(c.unit, false);
    ad->ShowAd(c.unit, true);
    EXPECT_EQ(logged(), std::vector<std::string>{c.req});
    ad->LoadAll();
    Answer();
    if (c.unit == Banner()) {
      ASSERT_TRUE(Net().ClickBanner(c.unit));
      Answer(0.0);
    } else {
      Answer(0.0);  // the opening callback
    }
    EXPECT_EQ(logged(), (std::vector<std::string>{c.req, c.impression}));
    EXPECT_EQ(ad->stats.showRequests, 1);
    EXPECT_EQ(ad->stats.impressions, 1);
  }
}

// A later scene's GameNet removes itself, with the ad manager and analytics
// under it, before they start; the first one stays.
TEST_F(AdsTest, SecondGameNetRemovesItselfBeforeItsChildrenStart) {
  GameNet* first = GameNet::Create();
  Frames(2);
  GameAd* manager = GameAd::ins.get();
  ASSERT_NE(manager, nullptr);
  ASSERT_EQ(GameNet::ins.get(), first);
  EXPECT_EQ(GameNet::EnsureCreated(), first);

  engine::Handle<GameNet> second;
  engine::Handle<GameAd> secondAd;
  engine::SceneManager::Register(1, "game", [&] {
    GameNet* net = GameNet::Create();
    second = net;
    secondAd = net->gameAd;
    EXPECT_FALSE(net->gameAd->gameObject()->activeInHierarchy());
    EXPECT_FALSE(net->gameAd->isInitSdk);
    EXPECT_TRUE(net->gameAd->adList.empty());
    EXPECT_EQ(GameAd::ins.get(), manager);
  });
  engine::SceneManager::LoadScene(1);
  Frames(2);
  EXPECT_FALSE(second);
  EXPECT_FALSE(secondAd);
  EXPECT_EQ(GameNet::ins.get(), first);
  EXPECT_EQ(GameAd::ins.get(), manager);
  EXPECT_EQ(first->gameObject()->scene(), engine::SceneManager::persistentScene());
  EXPECT_EQ(Lines("umeng").size(), 3u);  // Start, SetLogEnabled, ProfileSignIn: once
}

// An answer already on its way when the element replaces its SDK object
// belongs to the old object and must not mark the new request loaded.
TEST_F(AdsTest, LateAnswerForAReplacedAdIsDropped) {
  Configure([](sdk::AdNetworkSettings& s) { s.loadLatency = 21.0; });
  GameAd* ad = StartAds();
  ad->LoadAll();
  RunUntil(21.0);
  ASSERT_EQ(States(*ad), All(AdState::End));  // timed out at 20.75, asked again at 21.75
  Net().AdvanceTime(21.0);                    // the first answers are posted to the game
  ad->ReqAllAd();                             // ...and the elements ask again first
  Frame();
  EXPECT_EQ(States(*ad), All(AdState::Loading));
  Net().AdvanceTime(21.0);
  Frame();
  EXPECT_EQ(States(*ad), All(AdState::Loaded));
}
