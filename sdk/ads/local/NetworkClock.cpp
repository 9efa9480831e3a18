/*
 * Reads either steady time since an epoch or a stored number of seconds, and carries the reading
 * across when the kind changes.
 */
#include "sdk/ads/local/NetworkClock.h"

#include <algorithm>

namespace sdk {

NetworkClock::NetworkClock() : epoch_(std::chrono::steady_clock::now()) {}

double NetworkClock::Now() const {
  if (kind_ != AdClock::Wall) return manualNow_;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - epoch_).count();
}

void NetworkClock::SwitchTo(AdClock kind) {
  if (kind == kind_) return;
  const double now = Now();
  kind_ = kind;
  if (kind == AdClock::Wall) {
    // Puts the epoch `now` seconds in the past: a manual clock at 12.5 becomes a wall clock that
    // reads 12.5 and runs on.
    epoch_ = std::chrono::steady_clock::now() -
             std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(now));
  } else {
    manualNow_ = now;
  }
}

void NetworkClock::Restart(AdClock kind) {
  kind_ = kind;
  manualNow_ = 0.0;
  epoch_ = std::chrono::steady_clock::now();
}

void NetworkClock::MoveOnTo(double seconds) { manualNow_ = std::max(manualNow_, seconds); }

}  // namespace sdk
