#include "sdk/ads/LocalAdNetwork.h"

#include "sdk/ads/AdOverlay.h"
#include "sdk/ads/UnifiedNativeAd.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace sdk {
namespace {

using detail::AdCallback;
using detail::AdSlot;

// The test ad network's reward, as its test units pay.
const Reward kTestReward{"coins", 10.0};

struct NativeSample {
  const char* headline;
  const char* body;
  const char* callToAction;
  const char* advertiser;
  const char* price;
  const char* store;
  double stars;
};

constexpr std::array<NativeSample, 3> kNativeSamples = {{
    {"Test Ad: Block Garden", "Grow a garden one block at a time. This is a test creative.", "Install",
     "Local Test Network", "Free", "Test Store", 4.5},
    {"Test Ad: Paper Planes", "Fold, throw, repeat. A test creative of the local ad network.", "Open",
     "Local Test Network", "0.99", "Test Store", 4.0},
    {"Test Ad: Tiny Harbour", "Build a harbour for tiny boats. This is a test creative.", "Learn more",
     "Local Test Network", "", "", 3.5},
}};

const char* FormatName(AdFormat f) {
  switch (f) {
    case AdFormat::Banner: return "banner";
    case AdFormat::Interstitial: return "interstitial";
    case AdFormat::Rewarded: return "rewarded";
    case AdFormat::Native: return "native";
  }
  return "ad";
}

}  // namespace

LocalAdNetwork& LocalAdNetwork::Instance() {
  static LocalAdNetwork network;
  return network;
}

// Set while a job runs on a thread that is not the network's own.
static thread_local bool tRunningJob = false;

LocalAdNetwork::LocalAdNetwork() : epoch_(std::chrono::steady_clock::now()), rng_(std::random_device{}()) {
  std::lock_guard<std::mutex> lock(mutex_);
#ifdef __EMSCRIPTEN__
  workerKind_ = AdWorker::BetweenFrames;  // a page without cross-origin isolation has no threads
#else
  StartWorkerLocked();
#endif
}

void LocalAdNetwork::StartWorkerLocked() {
  // The worker takes the lock first, so it sees worker_ assigned.
  workerKind_ = AdWorker::Thread;
  stop_ = false;
  worker_ = std::thread([this] { WorkerLoop(); });
}

void LocalAdNetwork::SetWorker(AdWorker kind) {
  if (IsWorkerThread()) {
    engine::Log::Error("LocalAdNetwork::SetWorker called from an ad callback; ignored");
    return;
  }
  std::unique_lock<std::mutex> lock(mutex_);
  if (kind == workerKind_) return;
  idleCv_.wait(lock, [this] { return inFlight_ == 0; });
  if (kind == AdWorker::Thread) {
    StartWorkerLocked();
    return;
  }
  stop_ = true;
  lock.unlock();
  workCv_.notify_all();
  if (worker_.joinable()) worker_.join();
  lock.lock();
  stop_ = false;
  workerKind_ = AdWorker::BetweenFrames;
}

AdWorker LocalAdNetwork::worker() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return workerKind_;
}

LocalAdNetwork::~LocalAdNetwork() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
    queue_.clear();
  }
  workCv_.notify_all();
  if (worker_.joinable()) worker_.join();
}

// ---- settings and clock ----

void LocalAdNetwork::Configure(AdNetworkSettings settings) {
  settings.Validate();
  std::lock_guard<std::mutex> lock(mutex_);
  settings_ = settings;
}

AdNetworkSettings LocalAdNetwork::settings() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return settings_;
}

void LocalAdNetwork::Seed(uint32_t seed) {
  std::lock_guard<std::mutex> lock(mutex_);
  rng_.seed(seed);
}

void LocalAdNetwork::SetClock(AdClock clock) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (clock == clock_) return;
    // Keep time continuous so pending callbacks stay where they were.
    double now = NowLocked();
    clock_ = clock;
    if (clock == AdClock::Wall) {
      epoch_ = std::chrono::steady_clock::now() -
               std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(now));
    } else {
      manualNow_ = now;
    }
  }
  workCv_.notify_all();
}

void LocalAdNetwork::StartClock(AdClock clock) {
  {
    std::unique_lock<std::mutex> lock(mutex_);
    queue_.clear();
    if (!IsWorkerThread()) idleCv_.wait(lock, [this] { return inFlight_ == 0; });
    queue_.clear();
    releasing_ = false;
    clock_ = clock;
    manualNow_ = 0.0;
    epoch_ = std::chrono::steady_clock::now();
  }
  workCv_.notify_all();
}

AdClock LocalAdNetwork::clock() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return clock_;
}

double LocalAdNetwork::NowLocked() const {
  if (clock_ != AdClock::Wall) return manualNow_;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - epoch_).count();
}

double LocalAdNetwork::Now() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return NowLocked();
}

bool LocalAdNetwork::IsWorkerThread() const {
  return tRunningJob || (worker_.joinable() && std::this_thread::get_id() == worker_.get_id());
}

size_t LocalAdNetwork::PendingCallbacks() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return queue_.size();
}

void LocalAdNetwork::AdvanceTime(double seconds) {
  if (IsWorkerThread()) {
    engine::Log::Error("LocalAdNetwork::AdvanceTime called from an ad callback; ignored");
    return;
  }
  std::unique_lock<std::mutex> lock(mutex_);
  if (clock_ == AdClock::Wall) return;  // wall time moves by itself
  const double target = manualNow_ + (std::isfinite(seconds) ? std::max(seconds, 0.0) : 0.0);
  // Step from one due time to the next so that callbacks raised on the way
  // see the clock at their own time, and what they schedule is served in turn.
  while (!queue_.empty() && queue_.begin()->first.first <= target) {
    manualNow_ = std::max(manualNow_, queue_.begin()->first.first);
    if (workerKind_ == AdWorker::BetweenFrames) {
      RunJobHereLocked(lock);
      continue;
    }
    releasing_ = true;
    workCv_.notify_all();
    idleCv_.wait(lock, [this] {
      return stop_ || (inFlight_ == 0 && (queue_.empty() || queue_.begin()->first.first > manualNow_));
    });
    if (stop_) break;
  }
  releasing_ = false;
  manualNow_ = std::max(manualNow_, target);
}

void LocalAdNetwork::Reset(AdClock clock) {
  {
    std::unique_lock<std::mutex> lock(mutex_);
    queue_.clear();
    if (!IsWorkerThread()) idleCv_.wait(lock, [this] { return inFlight_ == 0; });
    queue_.clear();  // whatever the last task scheduled
    releasing_ = false;
    settings_ = AdNetworkSettings{};
    clock_ = clock;
    manualNow_ = 0.0;
    epoch_ = std::chrono::steady_clock::now();
    rng_.seed(1);
    creativeCounter_ = 0;
    banners_.clear();
    presentation_.reset();
  }
  workCv_.notify_all();
}

// ---- the worker ----

void LocalAdNetwork::ScheduleLocked(double delay, std::function<void()> task) {
  double due = NowLocked() + (std::isfinite(delay) ? std::max(delay, 0.0) : 0.0);
  queue_.emplace(std::make_pair(due, nextSeq_++), std::move(task));
  workCv_.notify_all();
}

void LocalAdNetwork::Post(double delay, std::function<void()> task) {
  std::lock_guard<std::mutex> lock(mutex_);
  ScheduleLocked(delay, std::move(task));
}

void LocalAdNetwork::WorkerLoop() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (!stop_) {
    if (queue_.empty()) {
      workCv_.wait(lock);
      continue;
    }
    const double due = queue_.begin()->first.first;
    if (clock_ == AdClock::Wall) {
      double now = NowLocked();
      if (due > now) {
        workCv_.wait_for(lock, std::chrono::duration<double>(due - now));
        continue;
      }
    } else if (!releasing_ || due > manualNow_) {
      workCv_.wait(lock);
      continue;
    }
    auto node = queue_.extract(queue_.begin());
    ++inFlight_;
    lock.unlock();
    node.mapped()();
    node = {};  // drop what the task held before taking the lock again
    lock.lock();
    --inFlight_;
    idleCv_.notify_all();
  }
}

void LocalAdNetwork::RunJobHereLocked(std::unique_lock<std::mutex>& lock) {
  auto node = queue_.extract(queue_.begin());
  ++inFlight_;
  lock.unlock();
  tRunningJob = true;
  node.mapped()();
  node = {};
  tRunningJob = false;
  lock.lock();
  --inFlight_;
  idleCv_.notify_all();
}

void LocalAdNetwork::RunDueJobs() {
  std::unique_lock<std::mutex> lock(mutex_);
  if (workerKind_ != AdWorker::BetweenFrames || clock_ != AdClock::Wall) return;
  while (!queue_.empty() && queue_.begin()->first.first <= NowLocked()) RunJobHereLocked(lock);
}

void LocalAdNetwork::Deliver(const std::shared_ptr<AdSlot>& slot, const AdCallback& cb) {
  if (!slot) return;
  std::lock_guard<std::recursive_mutex> guard(slot->delivery);
  if (slot->client != nullptr) slot->client->Deliver(cb);
}

void LocalAdNetwork::ScheduleCallbackLocked(double delay, const std::shared_ptr<AdSlot>& slot, AdCallback cb) {
  std::weak_ptr<AdSlot> weak = slot;
  ScheduleLocked(delay, [weak, cb = std::move(cb)] { Deliver(weak.lock(), cb); });
}

// ---- ad objects ----

std::shared_ptr<AdSlot> LocalAdNetwork::CreateSlot(AdFormat format, const std::string& unitId,
                                                   detail::AdClient* client, AdSize size, AdPosition position) {
  EnsureEngineHooks();
  auto slot = std::make_shared<AdSlot>(format, unitId);
  slot->client = client;
  slot->size = size;
  slot->position = position;
  if (format == AdFormat::Banner) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::erase_if(banners_, [](const std::weak_ptr<AdSlot>& w) { return w.expired(); });
    banners_.push_back(slot);
  }
  return slot;
}

void LocalAdNetwork::ReleaseSlot(const std::shared_ptr<AdSlot>& slot) {
  if (!slot) return;
  {
    // Waits for a callback that is being raised on this ad right now.
    std::lock_guard<std::recursive_mutex> guard(slot->delivery);
    slot->client = nullptr;
  }
  std::lock_guard<std::mutex> lock(mutex_);
  slot->destroyed = true;
  slot->loaded = false;
  std::erase_if(banners_, [&](const std::weak_ptr<AdSlot>& w) {
    auto s = w.lock();
    return !s || s == slot;
  });
  // A destroyed full-screen ad leaves the screen without callbacks.
  if (presentation_ && presentation_->slot.lock() == slot) presentation_.reset();
}

void LocalAdNetwork::Load(const std::shared_ptr<AdSlot>& slot) {
  if (!slot) return;
  std::lock_guard<std::mutex> lock(mutex_);
  LoadLocked(slot);
}

void LocalAdNetwork::LoadLocked(const std::shared_ptr<AdSlot>& slot) {
  if (slot->destroyed) return;
  const uint64_t generation = ++slot->loadGeneration;
  // A full-screen ad is good for one show; a new load replaces it. A banner
  // keeps showing its creative until the next one arrives.
  if (slot->format != AdFormat::Banner) slot->loaded = false;

  // Draw every number each time so a seed gives the same run whatever the rates.
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  const double silent = unit(rng_);
  const double failure = unit(rng_);
  const double fill = unit(rng_);
  const double jitter = (unit(rng_) * 2.0 - 1.0) * settings_.latencyJitter;
  const double delay = std::max(0.0, settings_.loadLatency + jitter);

  if (silent < settings_.silentRate) {
    engine::Log::Debug("local ad network: {} load for {} will never answer", FormatName(slot->format), slot->unitId);
    return;
  }
  std::string error;
  if (failure < settings_.failureRate) {
    error = "Network error: the test server did not answer";
  } else if (fill >= settings_.fillRate) {
    error = "No fill";
  }
  std::weak_ptr<AdSlot> weak = slot;
  ScheduleLocked(delay, [this, weak, generation, error] { AnswerLoad(weak, generation, error.empty(), error); });
}

void LocalAdNetwork::AnswerLoad(std::weak_ptr<AdSlot> weak, uint64_t generation, bool filled, std::string error) {
  auto slot = weak.lock();
  if (!slot) return;
  AdCallback cb;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // A newer load supersedes this answer; a destroyed ad hears nothing.
    if (slot->destroyed || slot->loadGeneration != generation) return;
    if (!filled) {
      cb.kind = AdCallback::Kind::FailedToLoad;
      cb.message = std::move(error);
    } else {
      const int variant = creativeCounter_++;
      switch (slot->format) {
        case AdFormat::Banner:
          slot->creative = std::make_shared<AdTexture>(
              AdTexture::TestCreative(std::max(slot->size.width, 1), std::max(slot->size.height, 1), variant));
          if (settings_.bannerRefresh > 0.0) {
            ScheduleLocked(settings_.bannerRefresh, [this, weak, generation] {
              auto s = weak.lock();
              if (!s) return;
              std::lock_guard<std::mutex> relock(mutex_);
              if (!s->destroyed && s->loadGeneration == generation) LoadLocked(s);
            });
          }
          break;
        case AdFormat::Interstitial:
          slot->creative = std::make_shared<AdTexture>(AdTexture::TestCreative(320, 480, variant));
          break;
        case AdFormat::Rewarded:
          slot->creative = std::make_shared<AdTexture>(AdTexture::TestCreative(480, 270, variant));
          break;
        case AdFormat::Native: {
          const NativeSample& s = kNativeSamples[static_cast<size_t>(variant) % kNativeSamples.size()];
          NativeAdAssets assets;
          assets.headline = s.headline;
          assets.body = s.body;
          assets.callToAction = s.callToAction;
          assets.advertiser = s.advertiser;
          assets.price = s.price;
          assets.store = s.store;
          assets.starRating = s.stars;
          assets.icon = std::make_shared<AdTexture>(AdTexture::TestCreative(128, 128, variant + 1));
          assets.images.push_back(std::make_shared<AdTexture>(AdTexture::TestCreative(382, 200, variant)));
          assets.adChoicesLogo = std::make_shared<AdTexture>(AdTexture::TestCreative(40, 40, 4));
          cb.nativeAd = std::make_shared<UnifiedNativeAd>(std::move(assets), slot->unitId);
          break;
        }
      }
      slot->loaded = slot->format != AdFormat::Native;
      cb.kind = slot->format == AdFormat::Native ? AdCallback::Kind::NativeLoaded : AdCallback::Kind::Loaded;
    }
  }
  Deliver(slot, cb);
}

bool LocalAdNetwork::IsLoaded(const std::shared_ptr<AdSlot>& slot) const {
  if (!slot) return false;
  std::lock_guard<std::mutex> lock(mutex_);
  return slot->loaded && !slot->destroyed;
}

void LocalAdNetwork::SetBannerShown(const std::shared_ptr<AdSlot>& slot, bool shown) {
  if (!slot) return;
  std::lock_guard<std::mutex> lock(mutex_);
  slot->shown = shown;
}

// ---- full-screen ads ----

void LocalAdNetwork::Show(const std::shared_ptr<AdSlot>& slot) {
  if (!slot) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (slot->destroyed) return;
    const bool rewarded = slot->format == AdFormat::Rewarded;
    std::string refusal;
    if (!slot->loaded) {
      refusal = "The ad is not ready to be shown.";
    } else if (presentation_) {
      refusal = "Another full-screen ad is already showing.";
    }
    if (!refusal.empty()) {
      if (rewarded) {
        ScheduleCallbackLocked(0.0, slot, {AdCallback::Kind::FailedToShow, refusal, {}, nullptr});
      } else {
        engine::Log::Warn("interstitial {}: {} Nothing shown.", slot->unitId, refusal);
      }
      return;
    }
    slot->loaded = false;
    const double now = NowLocked();
    Presentation p;
    p.id = ++lastPresentationId_;
    p.slot = slot;
    p.ad.format = slot->format;
    p.ad.unitId = slot->unitId;
    p.ad.shownAt = now;
    p.ad.closeAvailableAt = rewarded ? now : now + settings_.interstitialCloseDelay;
    p.ad.videoLength = rewarded ? settings_.videoLength : 0.0;
    p.ad.creative = slot->creative;
    presentation_ = p;
    ScheduleCallbackLocked(0.0, slot, {AdCallback::Kind::Opening, {}, {}, nullptr});
    const uint64_t id = p.id;
    if (rewarded) {
      ScheduleLocked(settings_.videoLength, [this, id] { EndVideo(id); });
    } else if (settings_.autoClose) {
      ScheduleLocked(settings_.interstitialCloseDelay, [this, id] { AutoClose(id); });
    }
  }
  if (engine::MainThread::IsMainThread()) AdOverlay::Sync();
}

void LocalAdNetwork::EndVideo(uint64_t presentationId) {
  std::shared_ptr<AdSlot> slot;
  bool close = false;
  bool rewardNow = true;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!presentation_ || presentation_->id != presentationId) return;  // closed early
    presentation_->ad.videoComplete = true;
    slot = presentation_->slot.lock();
    close = settings_.autoClose;
    rewardNow = settings_.rewardAfterClose < 0.0;
    if (close) presentation_.reset();
    if (close && !rewardNow && slot) {
      ScheduleCallbackLocked(settings_.rewardAfterClose, slot,
                             {AdCallback::Kind::EarnedReward, {}, kTestReward, nullptr});
    }
  }
  if (rewardNow) Deliver(slot, {AdCallback::Kind::EarnedReward, {}, kTestReward, nullptr});
  if (close) {
    Deliver(slot, {AdCallback::Kind::Closed, {}, {}, nullptr});
    engine::MainThread::Post([] { AdOverlay::ApplySuspension(); });  // before the next frame decides
  }
}

void LocalAdNetwork::AutoClose(uint64_t presentationId) {
  std::shared_ptr<AdSlot> slot;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!presentation_ || presentation_->id != presentationId) return;
    slot = presentation_->slot.lock();
    presentation_.reset();
  }
  Deliver(slot, {AdCallback::Kind::Closed, {}, {}, nullptr});
  engine::MainThread::Post([] { AdOverlay::ApplySuspension(); });  // before the next frame decides
}

bool LocalAdNetwork::CloseFullScreen() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!presentation_) return false;
    if (NowLocked() < presentation_->ad.closeAvailableAt) return false;
    // A video closed before its end pays nothing: its end task finds no presentation.
    auto slot = presentation_->slot.lock();
    const bool watched = presentation_->ad.videoComplete;
    presentation_.reset();
    if (slot) ScheduleCallbackLocked(0.0, slot, {AdCallback::Kind::Closed, {}, {}, nullptr});
    if (slot && watched && settings_.rewardAfterClose >= 0.0) {
      ScheduleCallbackLocked(settings_.rewardAfterClose, slot,
                             {AdCallback::Kind::EarnedReward, {}, kTestReward, nullptr});
    }
  }
  if (engine::MainThread::IsMainThread()) AdOverlay::Sync();
  return true;
}

void LocalAdNetwork::ClickFullScreen() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!presentation_) return;
  auto slot = presentation_->slot.lock();
  if (!slot) return;
  engine::Log::Info("{} {} clicked; a phone would open the advertiser's page", FormatName(slot->format),
                    slot->unitId);
  ScheduleCallbackLocked(0.0, slot, {AdCallback::Kind::LeavingApplication, {}, {}, nullptr});
}

bool LocalAdNetwork::ClickBanner(const std::string& unitId) {
  std::lock_guard<std::mutex> lock(mutex_);
  for (const auto& weak : banners_) {
    auto slot = weak.lock();
    if (!slot || slot->unitId != unitId || !slot->loaded || !slot->shown || slot->destroyed) continue;
    engine::Log::Info("banner {} clicked; a phone would open the advertiser's page", unitId);
    // The SDK's order for a click that opens an in-app page and comes back.
    ScheduleCallbackLocked(0.0, slot, {AdCallback::Kind::Opening, {}, {}, nullptr});
    ScheduleCallbackLocked(0.0, slot, {AdCallback::Kind::LeavingApplication, {}, {}, nullptr});
    ScheduleCallbackLocked(0.0, slot, {AdCallback::Kind::Closed, {}, {}, nullptr});
    return true;
  }
  return false;
}

std::vector<LocalAdNetwork::BannerOnScreen> LocalAdNetwork::VisibleBanners() const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<BannerOnScreen> out;
  for (const auto& weak : banners_) {
    auto slot = weak.lock();
    if (!slot || slot->destroyed || !slot->loaded || !slot->shown) continue;
    out.push_back({slot->unitId, slot->size, slot->position, slot->creative});
  }
  return out;
}

std::optional<LocalAdNetwork::FullScreenAd> LocalAdNetwork::FullScreen() const {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!presentation_) return std::nullopt;
  return presentation_->ad;
}

bool LocalAdNetwork::FullScreenShown() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return presentation_.has_value();
}

// ---- the engine ----

void LocalAdNetwork::EnsureEngineHooks() {
  if (hooksInstalled_ || !engine::MainThread::IsMainThread()) return;
  hooksInstalled_ = true;
  engine::Engine& e = engine::Engine::Instance();
  // Before the frame decides whether it is suspended: an ad that closes by
  // itself as the clock moves must resume this very frame, or the frame runs
  // suspended with the ad gone and the taps made in it reach nothing.
  e.AddHook(engine::FramePhase::FrameStart, [this] {
    if (clock() == AdClock::EngineFrames) AdvanceTime(engine::Time::unscaledDeltaTime);
    RunDueJobs();
    AdOverlay::ApplySuspension();
  });
  // After engine::Input has applied the frame's pointer events (order 100),
  // having given the ads those that fall on them.
  engine::Input::SetOverlay([](engine::Vector2 at) { return AdOverlay::Covers(at); });
  e.AddHook(engine::FramePhase::Input, [] { AdOverlay::ProcessPointerEvents(); }, 150);
  e.resetting.Add([this] {
    Reset();
    AdOverlay::ForgetSuspension();
  });
}

}  // namespace sdk
