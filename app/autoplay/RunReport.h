#pragma once
// The run report: counts what the game did during a run, from the events it
// raises and the state it shows, frame by frame, and writes them as one JSON
// object. It never changes the game.
#include "engine/core/Handle.h"

#include <nlohmann/json.hpp>

#include <array>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class AdElement;
class Structure;

namespace engine {
class Collider;
class GameObject;
}  // namespace engine

namespace autoplay {

class RunReport {
 public:
  RunReport(std::string mode, std::optional<uint32_t> seed);
  ~RunReport();
  RunReport(const RunReport&) = delete;
  RunReport& operator=(const RunReport&) = delete;

  // Hooks into the frame and the game's events; before the first frame.
  void Attach();
  void Detach();

  int levelsStarted() const { return started_; }
  int levelsFinished() const { return finished_; }
  // Unscaled seconds since the last level began (or the run started).
  double SecondsSinceLevelBegin() const;

  // Everything counted so far; Detach first for the final figures.
  nlohmann::ordered_json ToJson() const;

 private:
  struct Wall {
    engine::Handle<Structure> structure;
    engine::Handle<engine::Collider> volume;
    bool exitSeen = false;
    bool exploded = false;
  };
  struct AdKind {
    int requests = 0;
    int impressions = 0;
  };
  struct WatchedAd {
    std::weak_ptr<AdElement> element;
    int impressionListener = 0;
    int lastState = 0;
  };

  void FrameStart();
  void FrameEnd();
  void WatchLevel();
  void WatchWalls();
  void WatchPanels();
  void WatchAds();
  void OnCoin(int coin);
  bool BetweenLevels() const;
  AdKind& KindOf(const AdElement* ad);

  std::string mode_;
  std::optional<uint32_t> seed_;
  std::vector<int> hooks_;
  bool attached_ = false;

  // Frames and time.
  using Clock = std::chrono::steady_clock;
  long frames_ = 0;
  std::optional<Clock::time_point> firstFrame_, lastFrameStart_;
  double wallSeconds_ = 0.0;
  double startUnscaled_ = 0.0;
  double lastBeginUnscaled_ = 0.0;
  double simSeconds_ = 0.0;
  std::vector<uint32_t> frameHistogram_;  // by 10 microseconds
  double frameMaxMs_ = 0.0;
  Clock::time_point logicStart_;
  double logicMs_ = 0.0;  // from the UI events to the layout of this frame
  std::vector<double> buildMs_;

  // The level loop.
  engine::Handle<engine::GameObject> firstPiece_;
  int started_ = 0, finished_ = 0, rewardFinished_ = 0, restarted_ = 0;
  int lastLevel_ = 0, lastBeganLevel_ = 0;
  bool finishedSinceBegin_ = false;
  bool lastHasStart_ = false;
  bool lastHit_ = false;
  bool lastSpecial_ = false;
  int falls_ = 0, revives_ = 0, specialStates_ = 0;
  std::vector<Wall> walls_;
  int wallsClean_ = 0, wallsHit_ = 0, wallsExploded_ = 0;

  // Pickups, coins and progression.
  int lastCoin_ = 0;
  int coinsPicked_ = 0, coinsPaid_ = 0, coinsSpent_ = 0;
  int lastLevelCoin_ = 0;
  int lastDiamonds_ = 0, diamondsPicked_ = 0;
  int chaseCaught_ = 0;
  int prizeShows_ = 0, prizeDraws_ = 0, topPrizes_ = 0;
  std::vector<int> unlocked_;
  int skinsUnlocked_ = 0, skinsSelected_ = 0;
  std::map<std::string, int> panelsShown_;
  std::map<std::string, bool> panelUp_;

  // Ads.
  std::vector<WatchedAd> ads_;
  std::array<AdKind, 3> adKinds_{};  // banner, interstitial, reward
  int rewardsGranted_ = 0;

  // Analytics lines already in the file when the run began.
  long analyticsBefore_ = 0;

  // Game listeners.
  int coinListener_ = 0, skinListener_ = 0, chaseListener_ = 0, rewardListener_ = 0;
};

}  // namespace autoplay
