// What the game's ad code makes of an SDK that misbehaves in ways the local
// network never does on its own: the same "loaded" callback raised again, and
// the reward arriving after the close. A player is paid once per video
// watched to its end, and no ad element is left stuck.
#include "ads/AdMobReward.h"
#include "tests/ads/AdsFixture.h"

#include <vector>

namespace {

using engine::Time;

class AdChaos : public AdsTest {
 protected:
  GameAd* ad_ = nullptr;
  AdMobReward* reward_ = nullptr;
  int paid_ = 0;

  void SetUp() override {
    AdsTest::SetUp();
    Configure([](sdk::AdNetworkSettings& s) { s.videoLength = 15.0; });
    ad_ = StartAds();
    GameAd::EventRewardedVideoReceivedReward.Add([this](std::string, std::string, float) { ++paid_; });
    ad_->LoadAll();
    Answer();
    reward_ = dynamic_cast<AdMobReward*>(ad_->GetAdElement(Rewarded()));
    ASSERT_NE(reward_, nullptr);
    ASSERT_EQ(reward_->state, AdState::Loaded);
  }
  void TearDown() override {
    GameAd::EventRewardedVideoReceivedReward.Clear();
    AdsTest::TearDown();
  }

  void Run(double seconds) {
    const double until = Time::time + seconds;
    while (Time::time + 1e-9 < until) Frames(1);
  }
  void CloseVideo() {
    auto& net = sdk::LocalAdNetwork::Instance();
    net.AdvanceTime(net.settings().interstitialCloseDelay);
    ASSERT_TRUE(net.CloseFullScreen());
    Frames(1);
    net.AdvanceTime(0.0);
    Frames(1);
  }
  // The element is back to an ad that can be shown within a few seconds.
  void ExpectReadyAgain() {
    for (int i = 0; i < 40 && reward_->state != AdState::Loaded; ++i) Answer(0.25);
    EXPECT_EQ(reward_->state, AdState::Loaded);
  }
};

TEST_F(AdChaos, DuplicateLoadedCallbacksShowOneVideoAndPayOnce) {
  for (int i = 0; i < 3; ++i) reward_->rewardedAd->OnAdLoaded.Invoke();
  Frames(2);
  EXPECT_EQ(reward_->state, AdState::Loaded);
  ad_->ShowAd(Rewarded(), true);
  ASSERT_EQ(reward_->state, AdState::Show);
  reward_->rewardedAd->OnAdLoaded.Invoke();  // again, while the video plays
  Frames(2);
  Answer(15.0);  // to its end
  CloseVideo();
  Frames(4);
  EXPECT_EQ(paid_, 1);
  EXPECT_EQ(ad_->stats.rewards, 1);
  ExpectReadyAgain();

  // A second video after all that pays once more, no more.
  ad_->ShowAd(Rewarded(), true);
  ASSERT_EQ(reward_->state, AdState::Show);
  Answer(15.0);
  CloseVideo();
  Frames(4);
  EXPECT_EQ(paid_, 2);
  ExpectReadyAgain();
}

TEST_F(AdChaos, RewardAfterTheClosePaysOnce) {
  ad_->ShowAd(Rewarded(), true);
  ASSERT_EQ(reward_->state, AdState::Show);
  // Closed before its end: the network pays nothing; the SDK's reward comes late.
  Answer(5.0);
  CloseVideo();
  EXPECT_EQ(paid_, 0);
  reward_->rewardedAd->OnUserEarnedReward.Invoke(sdk::Reward{});
  Frames(4);
  EXPECT_EQ(paid_, 1);
  ExpectReadyAgain();
}

TEST_F(AdChaos, RewardBeforeTheClosePaysOnce) {
  ad_->ShowAd(Rewarded(), true);
  ASSERT_EQ(reward_->state, AdState::Show);
  Answer(15.0);  // the network pays at the end
  Frames(2);
  CloseVideo();
  Frames(4);
  EXPECT_EQ(paid_, 1);
  ExpectReadyAgain();
}

// A reward the network reports after the close is paid even once the element
// has asked for its next video; an older video's reward that comes only after
// another video is up is not paid as that one's.
TEST_F(AdChaos, ALateRewardOutlivesTheNextRequestButNotTheNextShow) {
  std::vector<std::string> kinds;
  GameAd::EventRewardedVideoReceivedReward.Add([&](std::string, std::string kind, float) { kinds.push_back(kind); });
  auto& net = sdk::LocalAdNetwork::Instance();
  Configure([](sdk::AdNetworkSettings& s) {
    s.videoLength = 15.0;
    s.rewardAfterClose = 3.0;
  });
  ad_->ShowAd(Rewarded(), true);
  ad_->rewardType = "FIRST";
  Answer(15.0);  // watched to its end
  CloseVideo();
  Run(1.5);  // the next request goes out; its answer and the reward are still to come
  Answer(3.0);
  ASSERT_EQ(kinds, std::vector<std::string>{"FIRST"});
  ExpectReadyAgain();

  ad_->ShowAd(Rewarded(), true);
  ad_->rewardType = "SECOND";
  Answer(15.0);
  CloseVideo();
  Run(1.5);
  ASSERT_EQ(reward_->state, AdState::Loading);
  ExpectReadyAgain();
  ad_->ShowAd(Rewarded(), true);  // a third video is up before the second's reward comes
  ad_->rewardType = "THIRD";
  Answer(3.0);
  EXPECT_EQ(kinds, std::vector<std::string>{"FIRST"}) << "the second video's reward was paid as the third's";
  EXPECT_EQ(paid_, 1);
  ASSERT_TRUE(net.FullScreenShown());
}

}  // namespace
