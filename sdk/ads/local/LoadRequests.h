#pragma once
// The loads the local network is asked for. Each one draws, by the
// configured rates, whether it will never answer, fail with a network error,
// come back with no fill or be filled, and after which latency; its answer
// reaches the ad unless the ad went or loaded again meanwhile. A filled
// banner loads again after the refresh time.
#include "sdk/ads/AdNetworkSettings.h"
#include "sdk/ads/local/AdScheduler.h"
#include "sdk/ads/local/AdSlot.h"
#include "sdk/ads/local/TestCreatives.h"

#include <cstdint>
#include <memory>
#include <random>
#include <string>

namespace sdk {

class LoadRequests {
 public:
  // `settings` and `creatives` are the network's, guarded by the scheduler's lock.
  LoadRequests(AdScheduler& scheduler, const AdNetworkSettings& settings, TestCreatives& creatives);

  void Load(const std::shared_ptr<detail::AdSlot>& slot);
  bool IsLoaded(const std::shared_ptr<detail::AdSlot>& slot) const;
  void Seed(uint32_t seed);
  void SeedLocked(uint32_t seed) { rng_.seed(seed); }

 private:
  void LoadLocked(const std::shared_ptr<detail::AdSlot>& slot);
  void Answer(const std::weak_ptr<detail::AdSlot>& weak, uint64_t generation, const std::string& error);

  AdScheduler& scheduler_;
  const AdNetworkSettings& settings_;
  TestCreatives& creatives_;
  std::mt19937 rng_;
};

}  // namespace sdk
