#pragma once
// The run report: counts what the game did during a run, from the events it
// raises (GameEvents, the ad manager's counters and reward relay), times the
// frames, and writes it all as one JSON object. It never changes the game.
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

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
  struct AdKind {
    int requests = 0;
    int impressions = 0;
  };

  void FrameStart();
  void Listen();
  void StopListening();
  void OnLevelBegun(int level, float buildMs);
  void OnCoinsPaidOut(int coins);
  void OnSkinUnlocked();
  AdKind AdCounts(int kind) const;

  std::string mode_;
  std::optional<uint32_t> seed_;
  std::vector<int> hooks_;
  std::vector<std::function<void()>> unsubscribe_;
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
  // The same again for the frames of a live run (gameplay) and for all
  // others (splash, menus, panels), each frame by the state at its start.
  struct FrameSplit {
    std::vector<uint32_t> histogram;  // by 10 microseconds, up to 100 ms
    double maxMs = 0.0;
    long count = 0;
    void Add(double ms);
    nlohmann::ordered_json ToJson() const;
  };
  FrameSplit gameplayFrames_, menuFrames_;
  bool frameIsGameplay_ = false;
  std::vector<double> buildMs_;

  // The level loop.
  int started_ = 0, finished_ = 0, rewardFinished_ = 0, restarted_ = 0;
  int lastBeganLevel_ = 0;
  bool finishedSinceBegin_ = false;
  int falls_ = 0, revives_ = 0, specialStates_ = 0;
  int wallsClean_ = 0, wallsHit_ = 0, wallsExploded_ = 0;

  // Pickups, coins and progression.
  int coinsPicked_ = 0, coinsPaid_ = 0, coinsSpent_ = 0;
  int diamondsPicked_ = 0;
  int chaseCaught_ = 0;
  // From the prize machine coming up to the next level: what it pays is drawn.
  bool prizeMachineOpen_ = false;
  int prizeShows_ = 0, prizeDraws_ = 0, topPrizes_ = 0;
  int skinsUnlocked_ = 0, skinsSelected_ = 0;
  std::map<std::string, int> panelsShown_;

  // Ads: the manager's counts by kind when the run began (banner,
  // interstitial, reward), so that only this run's are reported.
  AdKind adsBefore_[3];
  int timeoutsBefore_ = 0;
  int rewardsGranted_ = 0;

  // Sounds asked for by name before the run began.
  std::map<std::string, int> soundsBefore_;

  // Analytics lines written before the run began.
  long analyticsBefore_ = 0;
};

}  // namespace autoplay
