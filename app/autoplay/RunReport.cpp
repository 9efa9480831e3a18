/*
 * Gathers a run's figures between Attach and Detach and gives them as JSON. Attach adds two frame
 * hooks, subscribes to game events and notes where the ad, sound and analytics counters already
 * stand, so that ToJson can subtract those baselines. During the run the event handlers raise
 * plain counters, while FrameStart sorts frame times into histograms from which the percentiles
 * are read. Detach removes hooks and subscriptions and fixes the final times; the counters stay
 * readable after it.
 */
#include "app/autoplay/RunReport.h"

#include "ads/GameAd.h"
#include "engine/audio/Audio.h"
#include "engine/core/HookOrder.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "game/GameController.h"
#include "game/GameEvents.h"
#include "game/PlayerData.h"
#include "sdk/analytics/Analytics.h"
#include "world/SoundBank.h"

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#ifndef MR_VERSION
#error "MR_VERSION must be defined by the build"
#endif

using namespace engine;
using json = nlohmann::ordered_json;

namespace autoplay {
namespace {

constexpr double kBucketMs = 0.01;
constexpr size_t kBuckets = 100000;      // up to a second per frame; longer ones land in the last
constexpr size_t kSplitBuckets = 10000;  // up to 100 ms

// The frame time at a share of a histogram by kBucketMs, or `max` past its end.
double Percentile(const std::vector<uint32_t>& histogram, double share, double max) {
  uint64_t total = 0;
  for (uint32_t n : histogram) total += n;
  if (total == 0) return 0.0;
  // The rank is the number of samples to pass: a share of 0.5 over 5 frames gives 2.5, rounded up
  // to 3, so the scan stops at the bucket holding the third fastest frame.
  const uint64_t rank = static_cast<uint64_t>(std::ceil(share * static_cast<double>(total)));
  uint64_t seen = 0;
  for (size_t i = 0; i < histogram.size(); ++i) {
    seen += histogram[i];
    // Answers with the middle of the bucket, so bucket 1666 reads as 16.665 ms. The minimum rank
    // of 1 keeps a share of zero from stopping at an empty first bucket.
    if (seen >= std::max<uint64_t>(rank, 1)) return (static_cast<double>(i) + 0.5) * kBucketMs;
  }
  return max;
}

// The prizes the machine's eggs hold (its top prize is a skin).
bool IsEggPrize(int coins) {
  return coins == 10 || coins == 15 || coins == 30 || coins == 45 || coins == 50 || coins == 60;
}

double PeakRssMb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

double Round3(double v) { return std::round(v * 1000.0) / 1000.0; }

// The order is shared with adsBefore_ and with the indices ToJson passes for banner, interstitial
// and reward.
constexpr AdType kAdKinds[3] = {AdType::Banner, AdType::Interstitial, AdType::Reward};

}  // namespace

RunReport::RunReport(std::string mode, std::optional<uint32_t> seed)
    : mode_(std::move(mode)), seed_(seed), frameHistogram_(kBuckets, 0) {
  // Both need their full size before the first Add, which takes size() - 1 as its last index.
  gameplayFrames_.histogram.assign(kSplitBuckets, 0);
  menuFrames_.histogram.assign(kSplitBuckets, 0);
}

void RunReport::FrameSplit::Add(double ms) {
  maxMs = std::max(maxMs, ms);
  // The division picks the bucket: 16.675 ms goes to 1667, while 250 ms is held to the last one,
  // 9999. Only maxMs keeps the true length of such a frame.
  ++histogram[std::min(histogram.size() - 1, static_cast<size_t>(ms / kBucketMs))];
  ++count;
}

json RunReport::FrameSplit::ToJson() const {
  return {{"frames", count},
          {"median", Round3(Percentile(histogram, 0.5, maxMs))},
          {"p99", Round3(Percentile(histogram, 0.99, maxMs))},
          {"max", Round3(maxMs)}};
}

// The hooks and event handlers capture this, so none may outlive the report.
RunReport::~RunReport() { Detach(); }

void RunReport::Attach() {
  // A second round of hooks and subscriptions would count everything twice.
  if (attached_) return;
  attached_ = true;
  // Outermost in the frame: the first thing at its start, the last at its end.
  Engine& engine = Engine::Instance();
  hooks_.push_back(engine.AddHook(
      FramePhase::Input, [this] { FrameStart(); }, HookOrder::kRunReportFrame));
  hooks_.push_back(engine.AddHook(
      FramePhase::FrameEnd, [this] { simSeconds_ = Time::unscaledTime - startUnscaled_; }, HookOrder::kRunReportEnd));
  Listen();

  if (GameAd* manager = GameAd::ins.get()) {
    // Baselines: ToJson reports the difference, so 7 requests here and 12 at the end read as 5.
    for (int k = 0; k < 3; ++k) adsBefore_[k] = AdCounts(k);
    timeoutsBefore_ = manager->stats.timeouts;
  }
  // Flushed before reading the count, so that lines still pending fall into the baseline and not
  // into this run.
  sdk::Analytics::Flush();
  analyticsBefore_ = sdk::Analytics::LinesWritten();
  soundsBefore_ = Audio::playCounts();
  // With both set alike, SecondsSinceLevelBegin counts from the start of the run until a first
  // level begins.
  startUnscaled_ = lastBeginUnscaled_ = Time::unscaledTime;
}

void RunReport::Detach() {
  if (!attached_) return;
  attached_ = false;
  for (int id : hooks_) Engine::Instance().RemoveHook(id);
  hooks_.clear();
  StopListening();
  // FrameStart sets firstFrame_ no later than lastFrameStart_, so testing the latter is enough to
  // read the former. Wall time is set only here and stays 0 in a report taken before the first
  // Detach, unlike simSeconds_, which is renewed at each frame's end.
  if (lastFrameStart_) wallSeconds_ = std::chrono::duration<double>(Clock::now() - *firstFrame_).count();
  simSeconds_ = Time::unscaledTime - startUnscaled_;
}

namespace {
// Subscribes and returns how to unsubscribe.
template <class E, class F>
std::function<void()> On(E& event, F&& fn) {
  const int id = event.Add(std::forward<F>(fn));
  // The event is held by reference, so it must still exist when the returned function is called.
  return [&event, id] { event.Remove(id); };
}
}  // namespace

void RunReport::Listen() {
  using G = GameEvents;
  auto& u = unsubscribe_;
  u.push_back(On(G::LevelBegun, [this](int level, float ms) { OnLevelBegun(level, ms); }));
  // A reward level counts in both totals, so rewardFinished_ is a part of finished_.
  u.push_back(On(G::LevelFinished, [this](int, bool reward) {
    ++finished_;
    if (reward) ++rewardFinished_;
    finishedSinceBegin_ = true;
  }));
  u.push_back(On(G::LevelFailed, [this](int) { ++falls_; }));
  u.push_back(On(G::Revived, [this] { ++revives_; }));
  u.push_back(On(G::SpecialStateEntered, [this] { ++specialStates_; }));
  u.push_back(On(G::WallPassedClean, [this] { ++wallsClean_; }));
  u.push_back(On(G::WallHit, [this] { ++wallsHit_; }));
  u.push_back(On(G::WallExploded, [this] { ++wallsExploded_; }));
  // A reward level's coins reach the balance only when its screen banks
  // them (a pay-out), so they are not counted as picked into it.
  u.push_back(On(G::CoinPicked, [this](bool rewardLevel) {
    if (!rewardLevel) ++coinsPicked_;
  }));
  u.push_back(On(G::DiamondPicked, [this] { ++diamondsPicked_; }));
  u.push_back(On(G::ChaseItemCaught, [this](int) { ++chaseCaught_; }));
  u.push_back(On(G::PanelShown, [this](const std::string& panel) {
    ++panelsShown_[panel];
    if (panel == "PrizeMachinePanel") {
      ++prizeShows_;
      prizeMachineOpen_ = true;
    }
  }));
  u.push_back(On(G::CoinsPaidOut, [this](int coins) { OnCoinsPaidOut(coins); }));
  u.push_back(On(G::CoinsSpent, [this](int coins) { coinsSpent_ += coins; }));
  u.push_back(On(G::SkinUnlocked, [this](int) { OnSkinUnlocked(); }));
  u.push_back(On(G::SkinSelected, [this](int) { ++skinsSelected_; }));
  u.push_back(On(GameAd::EventRewardedVideoReceivedReward,
                 [this](const std::string&, const std::string&, float) { ++rewardsGranted_; }));
}

void RunReport::StopListening() {
  for (auto& off : unsubscribe_) off();
  // Cleared so that a later call does not remove the same ids again.
  unsubscribe_.clear();
}

double RunReport::SecondsSinceLevelBegin() const { return Time::unscaledTime - lastBeginUnscaled_; }

void RunReport::FrameStart() {
  const Clock::time_point now = Clock::now();
  // Times run from one frame start to the next, so the first call only sets the mark: three calls
  // give two times, though frames_ reads 3.
  if (lastFrameStart_) {
    double ms = std::chrono::duration<double, std::milli>(now - *lastFrameStart_).count();
    frameMaxMs_ = std::max(frameMaxMs_, ms);
    ++frameHistogram_[std::min(kBuckets - 1, static_cast<size_t>(ms / kBucketMs))];
    (frameIsGameplay_ ? gameplayFrames_ : menuFrames_).Add(ms);
  } else {
    firstFrame_ = now;
  }
  lastFrameStart_ = now;
  const GameController* game = GameController::Instance.get();
  // Set after the time above is filed, because that time belongs to the frame just ended and must
  // go by the state saved at its start. Setting it earlier would put the frame on either side of a
  // level's start in the wrong split.
  frameIsGameplay_ = game != nullptr && game->hasStart;
  ++frames_;
}

void RunReport::OnLevelBegun(int level, float buildMs) {
  ++started_;
  // The same number again with no finish in between: the level starts over.
  if (started_ > 1 && level == lastBeganLevel_ && !finishedSinceBegin_) ++restarted_;
  // The restart check above needs the previous start's values, so they are replaced only now.
  // Level 5 begun twice with no finish between counts one restart; a finish in between counts
  // none.
  lastBeganLevel_ = level;
  finishedSinceBegin_ = false;
  // Closes the window in which pay-outs and skin unlocks count as prize draws.
  prizeMachineOpen_ = false;
  lastBeginUnscaled_ = Time::unscaledTime;
  buildMs_.push_back(buildMs);
}

void RunReport::OnCoinsPaidOut(int coins) {
  coinsPaid_ += coins;
  // The amount tells draws from other pay-outs in the same window: 45 counts as a draw, while 100
  // only adds to coinsPaid_.
  if (prizeMachineOpen_ && IsEggPrize(coins)) ++prizeDraws_;
}

void RunReport::OnSkinUnlocked() {
  ++skinsUnlocked_;
  // The machine's top prize is a skin.
  if (prizeMachineOpen_) {
    ++topPrizes_;
    // A top prize is also a draw, so topPrizes_ is a part of prizeDraws_.
    ++prizeDraws_;
  }
}

RunReport::AdKind RunReport::AdCounts(int kind) const {
  GameAd* manager = GameAd::ins.get();
  // With no ad manager the counts read as zero.
  if (manager == nullptr) return {};
  const AdStats& s = manager->StatsOf(kAdKinds[kind]);
  return {s.loadRequests, s.impressions};
}

json RunReport::ToJson() const {
  auto percentile = [this](double share) { return Percentile(frameHistogram_, share, frameMaxMs_); };
  // Sorted as a copy, since this method is const and buildMs_ keeps the order in which levels
  // began.
  std::vector<double> builds = buildMs_;
  std::sort(builds.begin(), builds.end());
  // An even count takes the upper of the two middle values: 10, 20, 30 and 40 give 30.
  const double buildMedian = builds.empty() ? 0.0 : builds[builds.size() / 2];
  const double buildMax = builds.empty() ? 0.0 : builds.back();

  PlayerData* data = PlayerData::GetInstance();
  GameAd* manager = GameAd::ins.get();
  sdk::Analytics::Flush();
  // The lines this run wrote, not the file's: it may hold a lot from earlier runs.
  const long analytics = sdk::Analytics::LinesWritten() - analyticsBefore_;

  json panels = json::object();
  for (const auto& [name, count] : panelsShown_) panels[name] = count;
  auto kind = [](const AdKind& k) { return json{{"requests", k.requests}, {"impressions", k.impressions}}; };

  // An ordered_json keeps keys in the order they are added, so the order of these lines is the
  // order in the report.
  json j;
  j["version"] = MR_VERSION;
  // A run without a seed writes null, which stays distinct from a seed of 0.
  j["seed"] = seed_ ? json(*seed_) : json(nullptr);
  j["mode"] = mode_;
  j["frames"] = frames_;
  j["sim_seconds"] = Round3(simSeconds_);
  j["wall_seconds"] = Round3(wallSeconds_);
  j["levels"] = {
      {"started", started_}, {"finished", finished_}, {"reward_finished", rewardFinished_}, {"restarted", restarted_}};
  // Read from the player's data at the moment of the call, as is the coin balance below; neither
  // is limited to this run.
  j["level_now"] = data->CurLevel;
  j["falls"] = falls_;
  j["revives"] = revives_;
  j["walls"] = {{"passed_clean", wallsClean_}, {"hit", wallsHit_}, {"exploded", wallsExploded_}};
  j["special_states"] = specialStates_;
  j["coins"] = {{"balance", data->Coin()}, {"picked", coinsPicked_}, {"paid_out", coinsPaid_}, {"spent", coinsSpent_}};
  j["diamonds_picked"] = diamondsPicked_;
  j["chase_caught"] = chaseCaught_;
  j["prize_machine"] = {{"shows", prizeShows_}, {"draws", prizeDraws_}, {"top_prizes", topPrizes_}};
  j["skins"] = {{"unlocked", skinsUnlocked_}, {"selected", skinsSelected_}};
  j["panels_shown"] = panels;
  auto since = [this](int k) {
    const AdKind now = AdCounts(k);
    return AdKind{now.requests - adsBefore_[k].requests, now.impressions - adsBefore_[k].impressions};
  };
  j["ads"] = {{"banner", kind(since(0))},
              {"interstitial", kind(since(1))},
              {"reward", kind(since(2))},
              {"rewards_granted", rewardsGranted_},
              {"load_timeouts", manager != nullptr ? manager->stats.timeouts - timeoutsBefore_ : 0}};
  // Every sound the game has, heard or not, then any other name asked for.
  json sounds = json::object();
  auto played = [this](const std::string& name) {
    auto before = soundsBefore_.find(name);
    // A name missing from the baseline had not been played when the run began, so its whole count
    // belongs to the run.
    return Audio::playCount(name) - (before == soundsBefore_.end() ? 0 : before->second);
  };
  for (const std::string& name : SoundBank::Names()) sounds[name] = played(name);
  for (const auto& [name, count] : Audio::playCounts()) {
    // Names already written from the sound bank are skipped, so this loop only appends the others.
    if (!sounds.contains(name)) sounds[name] = played(name);
  }
  j["sounds_played"] = sounds;
  // A count that fell below its baseline is written as 0, not as a negative number.
  j["analytics_lines"] = std::max(0L, analytics);
  j["frame_ms"] = {{"median", Round3(percentile(0.5))},
                   {"p99", Round3(percentile(0.99))},
                   {"max", Round3(frameMaxMs_)},
                   {"gameplay", gameplayFrames_.ToJson()},
                   {"menu", menuFrames_.ToJson()}};
  j["level_build_ms"] = {{"median", Round3(buildMedian)}, {"max", Round3(buildMax)}};
  j["peak_rss_mb"] = Round3(PeakRssMb());
  return j;
}

}  // namespace autoplay
