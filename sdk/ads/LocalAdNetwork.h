#pragma once
// The process-wide service behind the ad classes: it serves test creatives
// after a latency, with the configured fill and failure rates, and raises
// every callback on its own worker thread, as the real SDKs do. Ad objects
// share a slot with it that it holds weakly, so an answer for an ad that was
// destroyed meanwhile is dropped.
//
// It puts together one part per job, in sdk/ads/local: AdScheduler (the
// clock, and the worker that runs each job when due), LoadRequests (which
// loads are filled, fail or never answer, and when), AdsOnScreen (what is on
// screen, its close button, when a video pays) and TestCreatives (the
// pictures).
//
// Clocks: in the window the network runs on wall time. Tests pick the manual
// clock and move it with AdvanceTime, which raises the callbacks that fall due
// on the worker and returns once they are delivered, so a test places every
// callback exactly. Headless runs follow the engine's unscaled frame time the
// same way, so they are reproducible too.
#include "sdk/ads/AdNetworkSettings.h"
#include "sdk/ads/AdTypes.h"
#include "sdk/ads/local/AdScheduler.h"
#include "sdk/ads/local/AdSlot.h"
#include "sdk/ads/local/AdsOnScreen.h"
#include "sdk/ads/local/LoadRequests.h"
#include "sdk/ads/local/NetworkClock.h"
#include "sdk/ads/local/TestCreatives.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sdk {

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
  using BannerOnScreen = sdk::BannerOnScreen;
  using FullScreenAd = sdk::FullScreenAd;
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

  // All guarded by the scheduler's lock. The destructor stops the worker
  // first: its jobs use the other parts.
  AdScheduler scheduler_;
  AdNetworkSettings settings_;
  TestCreatives creatives_;
  LoadRequests requests_{scheduler_, settings_, creatives_};
  AdsOnScreen screen_{scheduler_, settings_};
  bool hooksInstalled_ = false;  // main thread only
};

}  // namespace sdk
