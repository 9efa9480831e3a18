/*
 * Starts the ads service: hooks the local network into the engine's frames, checks the form of the
 * application id and reports completion through the network's job queue.
 */
#include "sdk/ads/MobileAds.h"

#include "sdk/ads/LocalAdNetwork.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace sdk {
namespace {

// The length test comes first, so the iterators never run past the end of a short string.
bool Digits(const std::string& s, size_t from, size_t count) {
  return s.size() >= from + count &&
         std::all_of(s.begin() + static_cast<long>(from), s.begin() + static_cast<long>(from + count),
                     [](char c) { return c >= '0' && c <= '9'; });
}

// The form the network publishes: ca-app-pub-<16 digits>~<10 digits>.
bool WellFormedAppId(const std::string& id) {
  const std::string prefix = "ca-app-pub-";
  // The prefix takes 11 characters, so a good id has 11 + 27 = 38: digits at 11 to 26, '~' at 27,
  // digits at 28 to 37.
  return id.size() == prefix.size() + 27 && id.compare(0, prefix.size(), prefix) == 0 &&
         Digits(id, prefix.size(), 16) && id[prefix.size() + 16] == '~' && Digits(id, prefix.size() + 17, 10);
}

}  // namespace

void MobileAds::Initialize(const std::string& appId) { Initialize(appId, {}); }

void MobileAds::Initialize(const std::string& appId, std::function<void(InitializationStatus)> onInitComplete) {
  LocalAdNetwork& network = LocalAdNetwork::Instance();
  network.EnsureEngineHooks();
  // A malformed id only earns a warning; the start goes on.
  if (!WellFormedAppId(appId)) {
    engine::Log::Warn("MobileAds: application id '{}' is not of the form ca-app-pub-<16 digits>~<10 digits>", appId);
  }
  engine::Log::Info("MobileAds initialised with {} (local test network)", appId);
  if (!onInitComplete) return;
  // Even with no delay the callback runs as a network job, not inside this call.
  network.Post(0.0, [cb = std::move(onInitComplete)] {
    AdapterStatus local;
    local.initializationState = AdapterStatus::State::Ready;
    local.description = "local test network";
    cb(InitializationStatus({{"LocalAdNetwork", local}}));
  });
}

}  // namespace sdk
