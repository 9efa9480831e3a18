// When the network's jobs run: on the engine's frame clock, and on a worker
// thread or between frames.
#include "tests/sdk/SdkFixture.h"

#include "sdk/ads/InterstitialAd.h"
#include "sdk/ads/RewardedAd.h"

#include "engine/core/MainThread.h"

#include <mutex>
#include <string>
#include <utility>
#include <vector>

// Headless runs follow the frames' unscaled time, also while suspended.
TEST_F(SdkTest, EngineClockFollowsFramesAndAutoClosesInterstitials) {
  Net().SetClock(sdk::AdClock::EngineFrames);
  Configure([](sdk::AdNetworkSettings& s) {
    s.interstitialCloseDelay = 0.5;
    s.autoClose = true;
  });
  sdk::InterstitialAd ad("ca-app-pub-0000000000000000/0000000001");
  Journal j;
  Watch(ad, j);
  ad.LoadAd(Request());
  for (int i = 0; i < 7; ++i) Frame(0.125f);
  EXPECT_TRUE(j.entries().empty());
  Frame(0.125f);
  EXPECT_EQ(j.entries(), Entries{"loaded"});
  ad.Show();
  for (int i = 0; i < 4; ++i) Frame(0.125f);
  EXPECT_EQ(j.entries(), (Entries{"loaded", "opening", "closed"}));
  Frame(0.125f);
  EXPECT_FALSE(engine::Engine::Instance().suspended());
}

// Without threads (the web build) the same jobs run between frames on the
// main thread: every answer lands in the same frame as the worker's would,
// still counts as the worker's, and still reaches the game through the queue.
TEST_F(SdkTest, JobsRunBetweenFramesLandInTheWorkersFrames) {
  struct Seen {
    std::vector<std::pair<long, std::string>> frames;  // (frame, what)
    bool allOnWorker = true;
    bool anyOnMain = false;
  };
  auto play = [](sdk::AdWorker worker) {
    Net().SetWorker(worker);
    Net().SetClock(sdk::AdClock::EngineFrames);
    Configure([](sdk::AdNetworkSettings& s) {
      s.loadLatency = 0.4;
      s.videoLength = 0.75;
      s.autoClose = true;
    });
    Seen seen;
    long frame = 0;
    std::mutex m;
    auto note = [&](const char* what) {
      std::lock_guard<std::mutex> lock(m);
      seen.frames.emplace_back(frame, what);
      seen.allOnWorker = seen.allOnWorker && Net().IsWorkerThread();
      seen.anyOnMain = seen.anyOnMain || engine::MainThread::IsMainThread();
    };
    sdk::RewardedAd ad("ca-app-pub-0000000000000000/0000000002");
    ad.OnAdLoaded.Add([&] { note("loaded"); });
    ad.OnAdOpening.Add([&] { note("opening"); });
    ad.OnUserEarnedReward.Add([&](const sdk::Reward&) { note("reward"); });
    ad.OnAdClosed.Add([&] { note("closed"); });
    ad.LoadAd(Request());
    for (frame = 1; frame <= 90; ++frame) {
      if (frame == 40) ad.Show();
      Frame(1.0f / 30.0f);
    }
    Net().Reset(sdk::AdClock::Manual);
    Net().SetWorker(sdk::AdWorker::Thread);
    return seen;
  };
  const Seen threaded = play(sdk::AdWorker::Thread);
  const Seen between = play(sdk::AdWorker::BetweenFrames);
  ASSERT_EQ(threaded.frames.size(), 4u);
  EXPECT_EQ(between.frames, threaded.frames);
  EXPECT_TRUE(threaded.allOnWorker && between.allOnWorker);
  EXPECT_FALSE(threaded.anyOnMain);
  EXPECT_TRUE(between.anyOnMain) << "no thread: the main thread ran the jobs";
}
