#pragma once
// The process-wide service behind the ad classes: it serves test creatives
// after a latency, with the configured fill and failure rates, and raises
// every callback on its own worker thread, as the real SDKs do. Ad objects
// share a slot with it that it holds weakly, so an answer for an ad that was
// destroyed meanwhile is dropped.
//
// Clocks: in the window the network runs on wall time. Tests pick the manual
// clock and move it with AdvanceTime, which raises the callbacks that fall due
// on the worker and returns once they are delivered, so a test places every
// callback exactly. Headless runs follow the engine's unscaled frame time the
// same way, so they are reproducible too.
#include "sdk/ads/AdNetworkSettings.h"
#include "sdk/ads/AdTexture.h"
#include "sdk/ads/AdTypes.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace sdk {

class UnifiedNativeAd;

enum class AdFormat { Banner, Interstitial, Rewarded, Native };

// Where the network's jobs (answers, video ends, refreshes) run. Either way a
// job runs only when its time has come by the network's clock, and what it
// raises reaches the game through engine::MainThread::Post.
enum class AdWorker {
  Thread,         // a worker thread of its own, as the real SDKs do
  BetweenFrames,  // no threads (the web): on the main thread at a frame's start, never inside an update
};

enum class AdClock {
  Wall,          // real seconds; the window
  Manual,        // moves only by AdvanceTime; tests
  EngineFrames,  // advanced by each frame's unscaled time; headless runs
};

namespace detail {

// One callback on its way from the network to an ad object.
struct AdCallback {
  enum class Kind { Loaded, FailedToLoad, Opening, Closed, LeavingApplication, FailedToShow, EarnedReward, NativeLoaded };
  Kind kind = Kind::Loaded;
  std::string message;
  Reward reward;
  std::shared_ptr<UnifiedNativeAd> nativeAd;
};

// Implemented by every ad object: raises the public event for a callback.
class AdClient {
 public:
  virtual void Deliver(const AdCallback& callback) = 0;

 protected:
  ~AdClient() = default;
};

// Owned by an ad object, seen weakly by the network.
struct AdSlot {
  AdSlot(AdFormat f, std::string unit) : format(f), unitId(std::move(unit)) {}
  const AdFormat format;
  const std::string unitId;

  // Held while a callback is being raised; recursive so that an ad may be
  // destroyed from inside its own callback.
  std::recursive_mutex delivery;
  AdClient* client = nullptr;  // guarded by `delivery`; null once the ad is gone

  // Guarded by the network's mutex.
  uint64_t loadGeneration = 0;
  bool loaded = false;
  bool destroyed = false;
  bool shown = true;  // banners: a new banner appears once loaded unless hidden
  AdSize size;
  AdPosition position = AdPosition::Bottom;
  std::shared_ptr<const AdTexture> creative;
};

}  // namespace detail

class LocalAdNetwork {
 public:
  static LocalAdNetwork& Instance();

  // Validates (bad values fall back to their defaults with a log line).
  void Configure(AdNetworkSettings settings);
  AdNetworkSettings settings() const;
  void Seed(uint32_t seed);

  // Nothing may be in flight; the web build starts BetweenFrames, tests switch.
  void SetWorker(AdWorker worker);
  AdWorker worker() const;

  void SetClock(AdClock clock);
  // A run begins: the clock starts again from 0, so that how long the process
  // took to get here moves no answer. Drops what is pending.
  void StartClock(AdClock clock);
  AdClock clock() const;
  // Manual and engine clocks: moves time on, raising the callbacks due up to
  // then on the worker in time order; returns when all are delivered.
  void AdvanceTime(double seconds);
  double Now() const;
  // True on the worker thread, or inside a job run between frames.
  bool IsWorkerThread() const;
  // Callbacks scheduled and not yet raised (tests).
  size_t PendingCallbacks() const;

  // Back to defaults: the given clock at time 0, default settings, nothing
  // pending, nothing on screen. Every engine reset runs Reset().
  void Reset(AdClock clock = AdClock::Wall);

  // What is on screen, for AdOverlay.
  struct BannerOnScreen {
    std::string unitId;
    AdSize size;
    AdPosition position = AdPosition::Bottom;
    std::shared_ptr<const AdTexture> creative;
  };
  struct FullScreenAd {
    AdFormat format = AdFormat::Interstitial;
    std::string unitId;
    double shownAt = 0.0;
    double closeAvailableAt = 0.0;  // interstitial close button
    double videoLength = 0.0;
    bool videoComplete = false;
    std::shared_ptr<const AdTexture> creative;
  };
  std::vector<BannerOnScreen> VisibleBanners() const;
  std::optional<FullScreenAd> FullScreen() const;
  // Whether a full-screen ad is up, without copying it.
  bool FullScreenShown() const;
  // The close button: false when nothing closable is up.
  bool CloseFullScreen();
  // A tap on the creative itself: the user follows the ad.
  void ClickFullScreen();
  bool ClickBanner(const std::string& unitId);

  // ---- used by the ad classes ----
  std::shared_ptr<detail::AdSlot> CreateSlot(AdFormat format, const std::string& unitId, detail::AdClient* client,
                                             AdSize size = {}, AdPosition position = AdPosition::Bottom);
  // The ad object is going away or was destroyed: no more callbacks for it.
  void ReleaseSlot(const std::shared_ptr<detail::AdSlot>& slot);
  void Load(const std::shared_ptr<detail::AdSlot>& slot);
  bool IsLoaded(const std::shared_ptr<detail::AdSlot>& slot) const;
  void Show(const std::shared_ptr<detail::AdSlot>& slot);
  void SetBannerShown(const std::shared_ptr<detail::AdSlot>& slot, bool shown);
  // Runs `task` on the worker after `delay` seconds of network time.
  void Post(double delay, std::function<void()> task);
  // Installs the per-frame hook (clock, full-screen suspension); main thread.
  void EnsureEngineHooks();

  ~LocalAdNetwork();
  LocalAdNetwork(const LocalAdNetwork&) = delete;
  LocalAdNetwork& operator=(const LocalAdNetwork&) = delete;

 private:
  LocalAdNetwork();

  struct Presentation {
    uint64_t id = 0;
    std::weak_ptr<detail::AdSlot> slot;
    FullScreenAd ad;
  };

  double NowLocked() const;
  void ScheduleLocked(double delay, std::function<void()> task);
  void ScheduleCallbackLocked(double delay, const std::shared_ptr<detail::AdSlot>& slot, detail::AdCallback cb);
  void LoadLocked(const std::shared_ptr<detail::AdSlot>& slot);
  void AnswerLoad(std::weak_ptr<detail::AdSlot> weak, uint64_t generation, bool filled, std::string error);
  void EndVideo(uint64_t presentationId);
  void AutoClose(uint64_t presentationId);
  static void Deliver(const std::shared_ptr<detail::AdSlot>& slot, const detail::AdCallback& cb);
  void WorkerLoop();
  // Runs the first queued job on this thread (no worker thread).
  void RunJobHereLocked(std::unique_lock<std::mutex>& lock);
  // Wall clock without a worker thread: the jobs due by now, at a frame's start.
  void RunDueJobs();
  void StartWorkerLocked();

  mutable std::mutex mutex_;
  std::condition_variable workCv_;  // wakes the worker
  std::condition_variable idleCv_;  // the worker finished a task
  std::map<std::pair<double, uint64_t>, std::function<void()>> queue_;  // by due time, then order
  uint64_t nextSeq_ = 0;
  size_t inFlight_ = 0;
  bool stop_ = false;
  bool releasing_ = false;  // manual clocks: the worker may deliver what is due

  AdNetworkSettings settings_;
  AdClock clock_ = AdClock::Wall;
  double manualNow_ = 0.0;
  std::chrono::steady_clock::time_point epoch_;
  std::mt19937 rng_;
  int creativeCounter_ = 0;

  std::vector<std::weak_ptr<detail::AdSlot>> banners_;
  std::optional<Presentation> presentation_;
  uint64_t lastPresentationId_ = 0;
  bool hooksInstalled_ = false;  // main thread only

  AdWorker workerKind_ = AdWorker::Thread;
  std::thread worker_;
};

}  // namespace sdk
