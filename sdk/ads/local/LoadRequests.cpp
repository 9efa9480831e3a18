/*
 * Decides by random draws whether a load is answered, fails or is filled, and schedules the answer
 * after a simulated latency. Each load raises the slot's loadGeneration, and Answer acts only if
 * that number is still current, so just the latest load counts. A filled banner schedules its own
 * next load, which goes through the same steps.
 */
#include "sdk/ads/local/LoadRequests.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace sdk {

using detail::AdCallback;
using detail::AdSlot;

LoadRequests::LoadRequests(AdScheduler& scheduler, const AdNetworkSettings& settings, TestCreatives& creatives)
    : scheduler_(scheduler), settings_(settings), creatives_(creatives), rng_(std::random_device{}()) {}

void LoadRequests::Seed(uint32_t seed) {
  std::lock_guard<std::mutex> lock(scheduler_.mutex());
  rng_.seed(seed);
}

void LoadRequests::Load(const std::shared_ptr<AdSlot>& slot) {
  if (!slot) return;
  std::lock_guard<std::mutex> lock(scheduler_.mutex());
  LoadLocked(slot);
}

bool LoadRequests::IsLoaded(const std::shared_ptr<AdSlot>& slot) const {
  if (!slot) return false;
  std::lock_guard<std::mutex> lock(scheduler_.mutex());
  return slot->loaded && !slot->destroyed;
}

void LoadRequests::LoadLocked(const std::shared_ptr<AdSlot>& slot) {
  if (slot->destroyed) return;
  // Also cancels an earlier load's answer or banner refresh still waiting in the queue.
  const uint64_t generation = ++slot->loadGeneration;
  // A full-screen ad is good for one show; a new load replaces it. A banner
  // keeps showing its creative until the next one arrives.
  if (slot->format != AdFormat::Banner) slot->loaded = false;

  // Draw every number each time so a seed gives the same run whatever the rates.
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  const double silent = unit(rng_);
  const double failure = unit(rng_);
  const double fill = unit(rng_);
  // Maps a draw from 0..1 to -1..1: a draw of 0.75 with jitter 0.4 adds 0.2, so a latency of 1.0
  // becomes 1.2. The delay is kept from going below 0.
  const double jitter = (unit(rng_) * 2.0 - 1.0) * settings_.latencyJitter;
  const double delay = std::max(0.0, settings_.loadLatency + jitter);

  if (silent < settings_.silentRate) {
    engine::Log::Debug("local ad network: {} load for {} will never answer", FormatName(slot->format), slot->unitId);
    return;
  }
  std::string error;
  // Failure is tested before fill, so fillRate applies only to loads that did not fail.
  if (failure < settings_.failureRate) {
    error = "Network error: the test server did not answer";
  } else if (fill >= settings_.fillRate) {
    error = "No fill";
  }
  std::weak_ptr<AdSlot> weak = slot;
  scheduler_.ScheduleLocked(delay, [this, weak, generation, error] { Answer(weak, generation, error); });
}

void LoadRequests::Answer(const std::weak_ptr<AdSlot>& weak, uint64_t generation, const std::string& error) {
  auto slot = weak.lock();
  if (!slot) return;
  AdCallback cb;
  {
    std::lock_guard<std::mutex> lock(scheduler_.mutex());
    // A newer load supersedes this answer; a destroyed ad hears nothing.
    if (slot->destroyed || slot->loadGeneration != generation) return;
    if (!error.empty()) {
      cb.kind = AdCallback::Kind::FailedToLoad;
      cb.message = error;
    } else if (slot->format == AdFormat::Native) {
      // The content travels in the callback; the slot's loaded flag stays false for native ads.
      cb.kind = AdCallback::Kind::NativeLoaded;
      cb.nativeAd = creatives_.NativeAd(slot->unitId);
    } else {
      cb.kind = AdCallback::Kind::Loaded;
      slot->creative = creatives_.Picture(slot->format, slot->size);
      slot->loaded = true;
      // Only a filled banner schedules a refresh. After a failed load the old creative stays, but
      // nothing reloads it until Load is called again.
      if (slot->format == AdFormat::Banner && settings_.bannerRefresh > 0.0) {
        scheduler_.ScheduleLocked(settings_.bannerRefresh, [this, weak, generation] {
          auto s = weak.lock();
          if (!s) return;
          std::lock_guard<std::mutex> relock(scheduler_.mutex());
          // Any load made since then has its own refresh, so this one gives way. LoadLocked needs
          // the lock taken just above.
          if (!s->destroyed && s->loadGeneration == generation) LoadLocked(s);
        });
      }
    }
  }
  // Raised after the lock is released, since a listener may call Load or Show straight away.
  detail::Deliver(slot, cb);
}

}  // namespace sdk
