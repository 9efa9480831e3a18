/*
 * Holds the event names that GameAd and AdMobNativeView pass to the analytics log, in request and
 * impression pairs.
 */
#pragma once
// Names of the analytics events the ad code sends.
#include <string>

class AnEventNameAd {
 public:
  // GameAd keeps a pointer to the chosen name while it logs, which works because these are static
  // objects and not temporaries.
  static inline const std::string AdBannerReq = "ad_banner_req";
  static inline const std::string AdBannerImpression = "ad_banner_impression";
  static inline const std::string AdInterstitialReq = "ad_interstitial_req";
  static inline const std::string AdInterstitialImpression = "ad_interstitial_impression";
  static inline const std::string ADRewardReq = "ad_reward_req";
  static inline const std::string ADRewardImpression = "ad_reward_impression";
  // AdMobNativeView sends the request name when LoadAd starts and the impression name when the ad
  // arrives.
  static inline const std::string ADNativeSplashReq = "ad_native_splash_req";
  static inline const std::string ADNativeSplashImpression = "ad_native_splash_impression";
  // Named but sent by nobody.
  static inline const std::string ON_CLICK_REVIVE = "ON_CLICK_REVIVE";
  static inline const std::string ON_CLICK_150COIN = "ON_CLICK_150COIN";
  static inline const std::string ON_CLICK_GETDIAMONDS = "ON_CLICK_GETDIAMONDS";
};
