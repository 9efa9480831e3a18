#include "app/autoplay/RunReport.h"

#include "ads/AdElement.h"
#include "ads/GameAd.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "game/Const.h"
#include "game/GameController.h"
#include "game/PlayerData.h"
#include "sdk/analytics/Analytics.h"
#include "world/Player.h"
#include "world/Structure.h"

#include "app/autoplay/ScreenReader.h"

#include <sys/resource.h>

#include <algorithm>
#include <fstream>

#ifndef MR_VERSION
#error "MR_VERSION must be defined by the build"
#endif

using namespace engine;
using json = nlohmann::ordered_json;

namespace autoplay {
namespace {

constexpr double kBucketMs = 0.01;
constexpr size_t kBuckets = 100000;  // up to a second per frame; longer ones land in the last

// The prizes the machine's eggs hold (its top prize is a skin).
bool IsEggPrize(int coins) {
  return coins == 10 || coins == 15 || coins == 30 || coins == 45 || coins == 50 || coins == 60;
}

long CountLines(const std::filesystem::path& file) {
  if (file.empty()) return 0;
  std::ifstream in(file);
  long lines = 0;
  std::string line;
  while (std::getline(in, line)) ++lines;
  return lines;
}

double PeakRssMb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

double Round3(double v) { return std::round(v * 1000.0) / 1000.0; }

GameObject* LevelBuilderObject() {
  GameController* gc = GameController::Instance.get();
  if (gc == nullptr) return nullptr;
  Transform* t = gc->transform()->Find("LevelBuilder");
  return t != nullptr ? t->gameObject() : nullptr;
}

}  // namespace

RunReport::RunReport(std::string mode, std::optional<uint32_t> seed)
    : mode_(std::move(mode)), seed_(seed), frameHistogram_(kBuckets, 0) {}

RunReport::~RunReport() { Detach(); }

void RunReport::Attach() {
  if (attached_) return;
  attached_ = true;
  Engine& engine = Engine::Instance();
  // Outermost in the frame: the first thing at its start, the last at its end.
  hooks_.push_back(engine.AddHook(FramePhase::Input, [this] { FrameStart(); }, -100000));
  hooks_.push_back(engine.AddHook(FramePhase::UIEvents, [this] { logicStart_ = Clock::now(); }, -100000));
  hooks_.push_back(engine.AddHook(
      FramePhase::UILayout,
      [this] { logicMs_ = std::chrono::duration<double, std::milli>(Clock::now() - logicStart_).count(); }, -100000));
  hooks_.push_back(engine.AddHook(FramePhase::FrameEnd, [this] { FrameEnd(); }, 100000));

  PlayerData* data = PlayerData::GetInstance();
  lastCoin_ = data->Coin();
  lastLevel_ = data->CurLevel;
  lastDiamonds_ = data->DiamondNum;
  unlocked_ = data->UnlockedSkinIndexs;
  coinListener_ = data->OnCoinChangedEvent.Add([this](int coin) { OnCoin(coin); });
  skinListener_ = data->OnSkinSelectedEvent.Add([this](int) { ++skinsSelected_; });
  chaseListener_ = data->OnCurColledctedChaseItemIdChangedEvent.Add([this](int) { ++chaseCaught_; });
  rewardListener_ = GameAd::EventRewardedVideoReceivedReward.Add([this](const std::string&, const std::string& kind, float) {
    ++rewardsGranted_;
    if (kind == Const::REWARD_REVIVE) ++revives_;
  });

  sdk::Analytics::Flush();
  analyticsBefore_ = CountLines(sdk::Analytics::outputFile());
  startUnscaled_ = lastBeginUnscaled_ = Time::unscaledTime;
}

void RunReport::Detach() {
  if (!attached_) return;
  attached_ = false;
  for (int id : hooks_) Engine::Instance().RemoveHook(id);
  hooks_.clear();
  PlayerData* data = PlayerData::GetInstance();
  data->OnCoinChangedEvent.Remove(coinListener_);
  data->OnSkinSelectedEvent.Remove(skinListener_);
  data->OnCurColledctedChaseItemIdChangedEvent.Remove(chaseListener_);
  GameAd::EventRewardedVideoReceivedReward.Remove(rewardListener_);
  for (WatchedAd& w : ads_) {
    if (auto ad = w.element.lock()) ad->EventImpression.Remove(w.impressionListener);
  }
  ads_.clear();
  if (lastFrameStart_) wallSeconds_ = std::chrono::duration<double>(Clock::now() - *firstFrame_).count();
  simSeconds_ = Time::unscaledTime - startUnscaled_;
}

double RunReport::SecondsSinceLevelBegin() const { return Time::unscaledTime - lastBeginUnscaled_; }

void RunReport::FrameStart() {
  const Clock::time_point now = Clock::now();
  if (lastFrameStart_) {
    double ms = std::chrono::duration<double, std::milli>(now - *lastFrameStart_).count();
    frameMaxMs_ = std::max(frameMaxMs_, ms);
    ++frameHistogram_[std::min(kBuckets - 1, static_cast<size_t>(ms / kBucketMs))];
  } else {
    firstFrame_ = now;
  }
  lastFrameStart_ = now;
  ++frames_;
}

void RunReport::FrameEnd() {
  WatchLevel();
  WatchWalls();
  WatchPanels();
  WatchAds();
  simSeconds_ = Time::unscaledTime - startUnscaled_;
}

// Between levels: the pay-out screens, the prize machine, the shop.
bool RunReport::BetweenLevels() const {
  for (const char* panel : {"NextPanel", "RewardLevelFinishPanel", "PrizeMachinePanel", "SkinPanel"}) {
    auto it = panelUp_.find(panel);
    if (it != panelUp_.end() && it->second) return true;
  }
  return false;
}

void RunReport::OnCoin(int coin) {
  const int delta = coin - lastCoin_;
  lastCoin_ = coin;
  if (delta < 0) {
    coinsSpent_ -= delta;
    return;
  }
  // A coin on the track adds one to the balance while the level runs.
  if (delta == 1 && !BetweenLevels()) {
    ++coinsPicked_;
    return;
  }
  coinsPaid_ += delta;
  auto prize = panelUp_.find("PrizeMachinePanel");
  if (prize != panelUp_.end() && prize->second && IsEggPrize(delta)) ++prizeDraws_;
}

void RunReport::WatchLevel() {
  PlayerData* data = PlayerData::GetInstance();
  GameController* gc = GameController::Instance.get();

  // A level begins with a freshly laid track: a new first piece.
  if (GameObject* builder = LevelBuilderObject(); builder != nullptr && !builder->children().empty()) {
    GameObject* first = builder->children().front().get();
    if (first != firstPiece_.get()) {
      firstPiece_ = first;
      ++started_;
      if (started_ > 1 && data->CurLevel == lastBeganLevel_ && !finishedSinceBegin_) ++restarted_;
      lastBeganLevel_ = data->CurLevel;
      finishedSinceBegin_ = false;
      lastBeginUnscaled_ = Time::unscaledTime;
      buildMs_.push_back(logicMs_);
      lastLevelCoin_ = data->CurLevelCoin;
      walls_.clear();
      for (Structure* s : builder->GetComponentsInChildren<Structure>(true)) {
        walls_.push_back({s, s->gameObject()->GetComponent<Collider>(), s->hasColliderExit, false});
      }
    }
  }

  // The level number moves on only when a level is finished.
  if (data->CurLevel > lastLevel_) {
    for (int level = lastLevel_; level < data->CurLevel; ++level) {
      ++finished_;
      if (level % 6 == 0) ++rewardFinished_;
    }
    finishedSinceBegin_ = true;
  }
  lastLevel_ = data->CurLevel;

  Player* body = ScreenReader::Body();
  const bool hasStart = gc != nullptr && gc->hasStart;
  // The run stops below the fall line: the level failed.
  if (lastHasStart_ && !hasStart && body != nullptr && body->transform()->position().y < Player::fallLine) ++falls_;
  lastHasStart_ = hasStart;

  const bool hit = body != nullptr && body->hasCollideStructure;
  if (hit && !lastHit_) ++wallsHit_;
  lastHit_ = hit;

  if (data->IsSpecialState && !lastSpecial_) ++specialStates_;
  lastSpecial_ = data->IsSpecialState;

  if (data->DiamondNum > lastDiamonds_) diamondsPicked_ += data->DiamondNum - lastDiamonds_;
  lastDiamonds_ = data->DiamondNum;

  // Reward-level coins are counted aside and banked at the end.
  if (data->CurLevelCoin > lastLevelCoin_) coinsPicked_ += data->CurLevelCoin - lastLevelCoin_;
  lastLevelCoin_ = data->CurLevelCoin;

  const auto& flags = data->UnlockedSkinIndexs;
  auto prize = panelUp_.find("PrizeMachinePanel");
  const bool prizeUp = prize != panelUp_.end() && prize->second;
  for (size_t i = 0; i < flags.size(); ++i) {
    const int before = i < unlocked_.size() ? unlocked_[i] : 0;
    if (before == 0 && flags[i] != 0) {
      ++skinsUnlocked_;
      if (prizeUp) {
        ++topPrizes_;
        ++prizeDraws_;
      }
    }
  }
  unlocked_ = flags;
}

void RunReport::WatchWalls() {
  for (Wall& w : walls_) {
    Structure* s = w.structure.get();
    if (s == nullptr) continue;
    // An exploded wall's blocks lose their wall tag.
    if (!w.exploded) {
      for (const auto& block : s->gameObject()->children()) {
        if (block->CompareTag("Untagged")) {
          w.exploded = true;
          ++wallsExploded_;
          break;
        }
      }
    }
    // Leaving the volume counts only while it is on: a touched block switches it off.
    if (!w.exitSeen && s->hasColliderExit) {
      w.exitSeen = true;
      Collider* volume = w.volume.get();
      if (!w.exploded && volume != nullptr && volume->enabled()) ++wallsClean_;
    }
  }
}

void RunReport::WatchPanels() {
  GameObject* canvas = ScreenReader::Canvas();
  if (canvas == nullptr) return;
  for (const auto& child : canvas->children()) {
    const bool up = child->activeSelf();
    bool& was = panelUp_[child->name()];
    if (up && !was) {
      ++panelsShown_[child->name()];
      if (child->name() == "PrizeMachinePanel") ++prizeShows_;
    }
    was = up;
  }
}

RunReport::AdKind& RunReport::KindOf(const AdElement* ad) {
  switch (ad->adType) {
    case AdType::Banner: return adKinds_[0];
    case AdType::Interstitial: return adKinds_[1];
    default: return adKinds_[2];
  }
}

void RunReport::WatchAds() {
  GameAd* manager = GameAd::ins.get();
  if (manager == nullptr) return;
  for (const auto& element : manager->adList) {
    auto it = std::find_if(ads_.begin(), ads_.end(), [&](const WatchedAd& w) { return w.element.lock() == element; });
    if (it == ads_.end()) {
      WatchedAd w;
      w.element = element;
      if (element->adType != AdType::Unknown) {
        AdElement* raw = element.get();
        w.impressionListener = element->EventImpression.Add([this, raw](AdElement*) { ++KindOf(raw).impressions; });
      }
      ads_.push_back(w);
      it = ads_.end() - 1;
    }
    // A request to the network puts the element into Loading.
    const int state = static_cast<int>(element->state);
    if (state == static_cast<int>(AdState::Loading) && it->lastState != state && element->adType != AdType::Unknown) {
      ++KindOf(element.get()).requests;
    }
    it->lastState = state;
  }
}

json RunReport::ToJson() const {
  auto percentile = [this](double share) {
    uint64_t total = 0;
    for (uint32_t n : frameHistogram_) total += n;
    if (total == 0) return 0.0;
    const uint64_t rank = static_cast<uint64_t>(std::ceil(share * static_cast<double>(total)));
    uint64_t seen = 0;
    for (size_t i = 0; i < frameHistogram_.size(); ++i) {
      seen += frameHistogram_[i];
      if (seen >= std::max<uint64_t>(rank, 1)) return (static_cast<double>(i) + 0.5) * kBucketMs;
    }
    return frameMaxMs_;
  };
  std::vector<double> builds = buildMs_;
  std::sort(builds.begin(), builds.end());
  const double buildMedian = builds.empty() ? 0.0 : builds[builds.size() / 2];
  const double buildMax = builds.empty() ? 0.0 : builds.back();

  PlayerData* data = PlayerData::GetInstance();
  GameAd* manager = GameAd::ins.get();
  sdk::Analytics::Flush();
  const long analytics = CountLines(sdk::Analytics::outputFile()) - analyticsBefore_;

  json panels = json::object();
  for (const auto& [name, count] : panelsShown_) panels[name] = count;
  auto kind = [](const AdKind& k) { return json{{"requests", k.requests}, {"impressions", k.impressions}}; };

  json j;
  j["version"] = MR_VERSION;
  j["seed"] = seed_ ? json(*seed_) : json(nullptr);
  j["mode"] = mode_;
  j["frames"] = frames_;
  j["sim_seconds"] = Round3(simSeconds_);
  j["wall_seconds"] = Round3(wallSeconds_);
  j["levels"] = {{"started", started_}, {"finished", finished_}, {"reward_finished", rewardFinished_}, {"restarted", restarted_}};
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
  j["ads"] = {{"banner", kind(adKinds_[0])},
              {"interstitial", kind(adKinds_[1])},
              {"reward", kind(adKinds_[2])},
              {"rewards_granted", rewardsGranted_},
              {"load_timeouts", manager != nullptr ? manager->stats.timeouts : 0}};
  j["analytics_lines"] = std::max(0L, analytics);
  j["frame_ms"] = {{"median", Round3(percentile(0.5))}, {"p99", Round3(percentile(0.99))}, {"max", Round3(frameMaxMs_)}};
  j["level_build_ms"] = {{"median", Round3(buildMedian)}, {"max", Round3(buildMax)}};
  j["peak_rss_mb"] = Round3(PeakRssMb());
  return j;
}

}  // namespace autoplay
