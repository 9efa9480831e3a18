/*
 * Checks the ad network's settings one by one and puts the default in place of each bad value,
 * with a warning that names it.
 */
#include "sdk/ads/AdNetworkSettings.h"

#include "engine/core/Log.h"

#include <cmath>

namespace sdk {
namespace {

// Returns true if the value may stay. Otherwise it logs first, while the bad value is still there
// to print, and then overwrites it: a fillRate of 1.5 becomes 1.0.
bool Share(double& value, double fallback, const char* name) {
  if (std::isfinite(value) && value >= 0.0 && value <= 1.0) return true;
  engine::Log::Warn("ad network setting {} = {} is not a share in [0, 1]; using {}", name, value, fallback);
  value = fallback;
  return false;
}

// `positive`: zero is refused too (a video of no length would pay unseen).
bool Seconds(double& value, double fallback, const char* name, bool positive = false) {
  if (std::isfinite(value) && (positive ? value > 0.0 : value >= 0.0)) return true;
  engine::Log::Warn("ad network setting {} = {} is not a number of seconds {} 0; using {}", name, value,
                    positive ? ">" : ">=", fallback);
  value = fallback;
  return false;
}

}  // namespace

bool AdNetworkSettings::Validate() {
  // A fresh instance supplies the fallbacks, so the defaults are written down only in the header.
  const AdNetworkSettings d;
  bool ok = true;
  // `&=` always evaluates its right side, so a failed check does not keep later ones from running,
  // as `&&` would.
  ok &= Share(fillRate, d.fillRate, "fillRate");
  ok &= Seconds(loadLatency, d.loadLatency, "loadLatency");
  ok &= Seconds(latencyJitter, d.latencyJitter, "latencyJitter");
  ok &= Share(failureRate, d.failureRate, "failureRate");
  ok &= Share(silentRate, d.silentRate, "silentRate");
  ok &= Seconds(videoLength, d.videoLength, "videoLength", true);
  ok &= Seconds(interstitialCloseDelay, d.interstitialCloseDelay, "interstitialCloseDelay");
  ok &= Seconds(bannerRefresh, d.bannerRefresh, "bannerRefresh");
  // Negative values are meaningful here, so only NaN and infinity are refused.
  if (!std::isfinite(rewardAfterClose)) {
    engine::Log::Warn("ad network setting rewardAfterClose = {} is not a number; using {}", rewardAfterClose,
                      d.rewardAfterClose);
    rewardAfterClose = d.rewardAfterClose;
    ok = false;
  }
  return ok;
}

}  // namespace sdk
