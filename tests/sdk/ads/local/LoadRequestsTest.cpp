// Loads: their answers, latencies, failures and refreshes, through the ad
// classes and on the request part alone.
#include "tests/sdk/SdkFixture.h"

#include "sdk/ads/AdOverlay.h"
#include "sdk/ads/BannerView.h"
#include "sdk/ads/InterstitialAd.h"
#include "sdk/ads/RewardedAd.h"
#include "sdk/ads/local/AdScheduler.h"
#include "sdk/ads/local/LoadRequests.h"
#include "sdk/ads/local/TestCreatives.h"

#include <memory>
#include <set>
#include <utility>
#include <vector>

using sdk::AdOverlay;

namespace {

using Kind = sdk::detail::AdCallback::Kind;
using Answers = std::vector<std::pair<Kind, double>>;

// Notes what an ad hears, and when by the network's clock.
class AnswerLog final : public sdk::detail::AdClient {
 public:
  explicit AnswerLog(const sdk::AdScheduler& scheduler) : scheduler_(scheduler) {}
  void Deliver(const sdk::detail::AdCallback& cb) override { answers.emplace_back(cb.kind, scheduler_.Now()); }
  Answers answers;

 private:
  const sdk::AdScheduler& scheduler_;
};

// The parts a load needs, on a manual clock, and one interstitial's slot.
struct Loads {
  explicit Loads(const sdk::AdNetworkSettings& s) : settings(s) {
    scheduler.StartClock(sdk::AdClock::Manual);
    slot->client = &log;
  }
  sdk::AdScheduler scheduler;
  sdk::AdNetworkSettings settings;
  sdk::TestCreatives creatives;
  sdk::LoadRequests requests{scheduler, settings, creatives};
  AnswerLog log{scheduler};
  std::shared_ptr<sdk::detail::AdSlot> slot =
      std::make_shared<sdk::detail::AdSlot>(sdk::AdFormat::Interstitial, "ca-app-pub-0000000000000000/0000000001");
};

}  // namespace

TEST_F(SdkTest, LoadAnswersOnTheWorkerAfterItsLatency) {
  sdk::InterstitialAd ad("ca-app-pub-0000000000000000/0000000001");
  Journal j;
  bool seenByWorker = false;
  ad.OnAdLoaded.Add([&] { seenByWorker = Net().IsWorkerThread(); });
  Watch(ad, j);
  ad.LoadAd(Request());

  Net().AdvanceTime(0.999);
  EXPECT_TRUE(j.entries().empty());
  EXPECT_FALSE(ad.IsLoaded());

  Net().AdvanceTime(0.001);
  EXPECT_EQ(j.entries(), Entries{"loaded"});
  ASSERT_EQ(j.threads().size(), 1u);
  EXPECT_NE(j.threads()[0], std::this_thread::get_id());
  EXPECT_TRUE(seenByWorker);
  EXPECT_TRUE(ad.IsLoaded());
}

// A failure handler that loads again: each answer comes exactly one latency
// after the load it answers, also for loads made inside a callback.
TEST_F(SdkTest, FailedLoadsCarryTheirReasonAndRetriesAreServedInTurn) {
  struct Case {
    double fill, failure;
    const char* message;
  };
  for (const Case& c :
       {Case{0.0, 0.0, "failed:No fill"}, Case{1.0, 1.0, "failed:Network error: the test server did not answer"}}) {
    Net().Reset(sdk::AdClock::Manual);
    Configure([&](sdk::AdNetworkSettings& s) {
      s.fillRate = c.fill;
      s.failureRate = c.failure;
    });
    sdk::RewardedAd ad("ca-app-pub-0000000000000000/0000000002");
    Journal j;
    std::vector<double> times;
    ad.OnAdFailedToLoad.Add([&](const sdk::AdErrorEventArgs& e) {
      j.Note("failed:" + e.message);
      times.push_back(Net().Now());
      if (times.size() < 5) ad.LoadAd(Request());
    });
    ad.OnAdLoaded.Add([&j] { j.Note("loaded"); });
    ad.LoadAd(Request());
    Net().AdvanceTime(10.0);
    EXPECT_EQ(j.entries(), Entries(5, c.message)) << c.message;
    EXPECT_EQ(times, (std::vector<double>{1, 2, 3, 4, 5}));
    EXPECT_FALSE(ad.IsLoaded());
  }
}

TEST_F(SdkTest, SilentLoadNeverAnswers) {
  Configure([](sdk::AdNetworkSettings& s) { s.silentRate = 1.0; });
  sdk::InterstitialAd ad("ca-app-pub-0000000000000000/0000000001");
  Journal j;
  Watch(ad, j);
  ad.LoadAd(Request());
  Net().AdvanceTime(1000.0);
  EXPECT_TRUE(j.entries().empty());
  EXPECT_EQ(Net().PendingCallbacks(), 0u);
  EXPECT_FALSE(ad.IsLoaded());
}

TEST_F(SdkTest, BannerRefreshLoadsAgain) {
  Configure([](sdk::AdNetworkSettings& s) { s.bannerRefresh = 60.0; });
  sdk::BannerView banner("ca-app-pub-0000000000000000/0000000003", sdk::AdSize::Banner, sdk::AdPosition::Top);
  Journal j;
  Watch(banner, j);
  banner.LoadAd(Request());
  Net().AdvanceTime(61.0);
  EXPECT_EQ(j.Count("loaded"), 1u);
  Net().AdvanceTime(1.0);
  EXPECT_EQ(j.Count("loaded"), 2u);
  EXPECT_EQ(AdOverlay::Current().banners.at(0).rect, engine::Rect(60, 1920 - 150, 960, 150));
}

// Every load draws all of its numbers whatever the rates, so that a seed
// gives the same latencies, and so the same run, whether the loads fill or not.
TEST(LoadRequestsTest, ASeedGivesTheSameLatenciesWhateverTheRates) {
  auto play = [](double fillRate, double failureRate) {
    sdk::AdNetworkSettings s;
    s.latencyJitter = 0.5;
    s.fillRate = fillRate;
    s.failureRate = failureRate;
    Loads loads(s);
    loads.requests.Seed(7);
    for (int i = 0; i < 6; ++i) {
      loads.requests.Load(loads.slot);
      loads.scheduler.AdvanceTime(2.0);  // past the longest latency
    }
    return loads.log.answers;
  };
  const Answers filled = play(1.0, 0.0);
  const Answers unfilled = play(0.0, 0.0);
  const Answers failing = play(1.0, 1.0);
  ASSERT_EQ(filled.size(), 6u);
  ASSERT_EQ(unfilled.size(), 6u);
  ASSERT_EQ(failing.size(), 6u);
  std::set<double> latencies;
  for (size_t i = 0; i < filled.size(); ++i) {
    EXPECT_EQ(filled[i].first, Kind::Loaded);
    EXPECT_EQ(unfilled[i].first, Kind::FailedToLoad);
    EXPECT_EQ(failing[i].first, Kind::FailedToLoad);
    EXPECT_EQ(unfilled[i].second, filled[i].second) << i;
    EXPECT_EQ(failing[i].second, filled[i].second) << i;
    latencies.insert(filled[i].second - 2.0 * static_cast<double>(i));
  }
  EXPECT_GT(latencies.size(), 1u) << "the jitter moves the answers";
}

// A load made before the last one answered replaces it: the ad hears one
// answer, the newer load's.
TEST(LoadRequestsTest, ANewerLoadSupersedesTheOlderOnesAnswer) {
  sdk::AdNetworkSettings s;
  s.latencyJitter = 0.0;
  Loads loads(s);
  loads.requests.Load(loads.slot);
  loads.scheduler.AdvanceTime(0.5);
  loads.requests.Load(loads.slot);
  loads.scheduler.AdvanceTime(10.0);
  EXPECT_EQ(loads.log.answers, (Answers{{Kind::Loaded, 1.5}}));
  EXPECT_TRUE(loads.requests.IsLoaded(loads.slot));
}
