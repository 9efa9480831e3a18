/*
 * Ties the ad objects, the job scheduler and the engine's frame loop together. An ad object gets a
 * slot from CreateSlot, loads it through requests_, shows it through screen_ and gives it up with
 * ReleaseSlot. The scheduler's mutex also guards the settings and is held around the calls whose
 * names end in Locked. Making a slot on the main thread installs the frame hooks, which move the
 * clock, run due jobs and pass pointer events to the overlay.
 */
#include "sdk/ads/LocalAdNetwork.h"

#include "sdk/ads/AdOverlay.h"

#include "engine/core/Engine.h"
#include "engine/core/HookOrder.h"
#include "engine/core/MainThread.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

#include <mutex>
#include <utility>

namespace sdk {

using detail::AdSlot;

LocalAdNetwork& LocalAdNetwork::Instance() {
  static LocalAdNetwork network;
  return network;
}

LocalAdNetwork::LocalAdNetwork() = default;

// This body runs before any member is destroyed, so the scheduler stops while the state its jobs
// may use still exists.
LocalAdNetwork::~LocalAdNetwork() { scheduler_.Stop(); }

// ---- settings and clock ----

void LocalAdNetwork::Configure(AdNetworkSettings settings) {
  // Works on the by-value copy before locking, so the mutex covers just the assignment.
  settings.Validate();
  std::lock_guard<std::mutex> lock(scheduler_.mutex());
  settings_ = settings;
}

AdNetworkSettings LocalAdNetwork::settings() const {
  std::lock_guard<std::mutex> lock(scheduler_.mutex());
  return settings_;
}

void LocalAdNetwork::Seed(uint32_t seed) { requests_.Seed(seed); }

void LocalAdNetwork::SetWorker(AdWorker worker) { scheduler_.SetWorker(worker); }
AdWorker LocalAdNetwork::worker() const { return scheduler_.worker(); }
void LocalAdNetwork::SetClock(AdClock clock) { scheduler_.SetClock(clock); }
void LocalAdNetwork::StartClock(AdClock clock) { scheduler_.StartClock(clock); }
AdClock LocalAdNetwork::clock() const { return scheduler_.clock(); }
void LocalAdNetwork::AdvanceTime(double seconds) { scheduler_.AdvanceTime(seconds); }
double LocalAdNetwork::Now() const { return scheduler_.Now(); }
bool LocalAdNetwork::IsWorkerThread() const { return scheduler_.IsWorkerThread(); }
size_t LocalAdNetwork::PendingCallbacks() const { return scheduler_.PendingJobs(); }
void LocalAdNetwork::Post(double delay, std::function<void()> task) { scheduler_.Post(delay, std::move(task)); }

void LocalAdNetwork::Reset(AdClock clock) {
  {
    std::unique_lock<std::mutex> lock(scheduler_.mutex());
    scheduler_.DropPendingLocked(lock);
    scheduler_.RestartClockLocked(clock);
    settings_ = AdNetworkSettings{};
    // A fixed seed, so each reset starts the requests from the same point.
    requests_.SeedLocked(1);
    creatives_.Restart();
    screen_.ClearLocked();
  }
  // Called once the block has released the mutex, so a woken thread does not at once block on it.
  scheduler_.Wake();
}

// ---- what is on screen ----

std::vector<LocalAdNetwork::BannerOnScreen> LocalAdNetwork::VisibleBanners() const { return screen_.VisibleBanners(); }
std::optional<LocalAdNetwork::FullScreenAd> LocalAdNetwork::FullScreen() const { return screen_.FullScreen(); }
bool LocalAdNetwork::FullScreenShown() const { return screen_.FullScreenShown(); }
bool LocalAdNetwork::CloseFullScreen() { return screen_.CloseFullScreen(); }
void LocalAdNetwork::ClickFullScreen() { screen_.ClickFullScreen(); }
bool LocalAdNetwork::ClickBanner(const std::string& unitId) { return screen_.ClickBanner(unitId); }

// ---- ad objects ----

std::shared_ptr<AdSlot> LocalAdNetwork::CreateSlot(AdFormat format, const std::string& unitId, detail::AdClient* client,
                                                   AdSize size, AdPosition position) {
  EnsureEngineHooks();
  auto slot = std::make_shared<AdSlot>(format, unitId);
  slot->client = client;
  slot->size = size;
  slot->position = position;
  // Banners are registered on creation; the other formats reach screen_ through Show.
  if (format == AdFormat::Banner) screen_.AddBanner(slot);
  return slot;
}

void LocalAdNetwork::ReleaseSlot(const std::shared_ptr<AdSlot>& slot) {
  if (!slot) return;
  {
    // Waits for a callback that is being raised on this ad right now.
    std::lock_guard<std::recursive_mutex> guard(slot->delivery);
    // The mutex is recursive, so an ad released from inside its own callback, on the thread
    // already holding it, does not deadlock here.
    slot->client = nullptr;
  }
  // Taken only after the delivery lock is let go. If it were held during that wait, a running
  // callback that needs this mutex could never finish.
  std::lock_guard<std::mutex> lock(scheduler_.mutex());
  slot->destroyed = true;
  slot->loaded = false;
  screen_.ForgetLocked(slot);
}

void LocalAdNetwork::Load(const std::shared_ptr<AdSlot>& slot) { requests_.Load(slot); }
bool LocalAdNetwork::IsLoaded(const std::shared_ptr<AdSlot>& slot) const { return requests_.IsLoaded(slot); }
void LocalAdNetwork::Show(const std::shared_ptr<AdSlot>& slot) { screen_.Show(slot); }
void LocalAdNetwork::SetBannerShown(const std::shared_ptr<AdSlot>& slot, bool shown) {
  screen_.SetBannerShown(slot, shown);
}

// ---- the engine ----

void LocalAdNetwork::EnsureEngineHooks() {
  // A call from another thread leaves the flag unset, so the next slot made on the main thread
  // still installs the hooks.
  if (hooksInstalled_ || !engine::MainThread::IsMainThread()) return;
  hooksInstalled_ = true;
  engine::Engine& e = engine::Engine::Instance();
  // Before the frame decides whether it is suspended: an ad that closes by
  // itself as the clock moves must resume this very frame, or the frame runs
  // suspended with the ad gone and the taps made in it reach nothing.
  e.AddHook(engine::FramePhase::FrameStart, [this] {
    // Only the EngineFrames clock is moved from here, by unscaled time, so the game's time scale
    // does not slow the ads.
    if (clock() == AdClock::EngineFrames) AdvanceTime(engine::Time::unscaledDeltaTime);
    scheduler_.RunDueJobs();
    // Comes after the jobs, since one of them may have changed what is on screen.
    AdOverlay::ApplySuspension();
  });
  // After engine::Input has applied the frame's pointer events (order 100),
  // having given the ads those that fall on them.
  engine::Input::SetOverlay([](engine::Vector2 at) { return AdOverlay::Covers(at); });
  e.AddHook(
      engine::FramePhase::Input, [] { AdOverlay::ProcessPointerEvents(); }, engine::HookOrder::kAdOverlay);
  e.resetting.Add([this] {
    Reset();
    AdOverlay::ForgetSuspension();
  });
}

}  // namespace sdk
