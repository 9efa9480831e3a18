#pragma once
// The ad and analytics identifiers of this game and the ad unit lists, one
// per kind. They are settings: compiled-in defaults, overridden at start-up by
// Configure (the app feeds it from settings.json). Screens name a placement
// as the first entry of a list, never by a literal id.
#include "ads/AdType.h"

#include <functional>
#include <string>
#include <vector>

class MoPubAdUnit {
 public:
  // Defaults in MoPubAdUnit.cpp.
  static std::string AppName;
  static std::string AppBundleId;
  static std::string AdMobAppId;
  static std::string FacebookAppId;
  static std::string UmengAppKey;

  static std::vector<std::string> BannerAdUnits;
  static std::vector<std::string> InterstitialAdUnits;
  static std::vector<std::string> RewardedVideoAdUnits;
  static std::vector<std::string> NativeAdUnits;

  // Banner, else Interstitial, else Reward by the list that holds the id
  // (searched in that order); Unknown for any other id, the native unit too.
  static AdType GetAdType(const std::string& adUnit);
  // The first banner unit, else the first interstitial, else the first
  // rewarded unit, else "".
  static std::string GetInitUnitAd();

  // Setting keys, each read as a string; a list setting replaces the list's
  // one entry:
  //   appName             two words
  //   appBundleId         three lower-case parts, reverse-domain
  //   admobAppId          ca-app-pub-<16 digits>~<10 digits>
  //   facebookAppId       15 digits
  //   umengAppKey         24 lower-case hexadecimal characters
  //   bannerAdUnit, interstitialAdUnit, rewardedVideoAdUnit, nativeAdUnit
  //                       ca-app-pub-<16 digits>/<10 digits>
  // `setting(key, fallback)` returns the configured value or the fallback.
  // Every field is set afresh: a value of the wrong form gets one log line
  // and the default.
  using SettingReader = std::function<std::string(const std::string& key, const std::string& fallback)>;
  static void Configure(const SettingReader& setting);
  // The compiled-in values (tests).
  static void RestoreDefaults();

 private:
  static bool IsHasItem(const std::vector<std::string>& array, const std::string& item);
};
