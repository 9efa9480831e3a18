#pragma once
// How the local ad network behaves. The app fills this from settings.json and
// the --ad-* flags, then hands it to LocalAdNetwork::Configure.
namespace sdk {

struct AdNetworkSettings {
  double fillRate = 1.0;                // share of answered loads that bring an ad, 0..1
  double loadLatency = 1.0;             // seconds from LoadAd to its answer
  double latencyJitter = 0.3;           // up to this many seconds more or less, at random
  double failureRate = 0.0;             // share of loads that fail with a network error, 0..1
  double silentRate = 0.0;              // share of loads that never answer, 0..1
  double videoLength = 15.0;            // seconds a rewarded video plays
  double interstitialCloseDelay = 3.0;  // seconds until an interstitial's close button appears
  double bannerRefresh = 60.0;          // seconds between banner reloads; 0 never
  bool autoClose = false;               // full-screen ads close themselves at their end
  // Some networks report a watched video's reward only after its close: this
  // many seconds after it. Below 0, the reward comes at the video's end.
  double rewardAfterClose = -1.0;

  // Replaces each bad value (out of range, NaN, infinite) by its default with
  // one log line naming it. Returns true when nothing had to be replaced.
  bool Validate();
};

}  // namespace sdk
