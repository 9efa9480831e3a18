#pragma once
// MoPub ad unit ids for trying that network by hand: our own, 32 lower-case
// hexadecimal characters each. Data only.
#include "engine/core/Component.h"

#include <string>
#include <vector>

class MopubNativeSplashTest : public engine::Component {
 public:
  std::vector<std::string> _bannerAdUnits = {"035bca2ae72d4b54a32ef6259f26eec8"};
  std::vector<std::string> _interstitialAdUnits = {"16c0b44a6ddd3c8252a7694775b7a98d"};
  std::vector<std::string> _rewardedVideoAdUnits = {"6aebecd91dd78925b31214737c4c995a"};
  std::vector<std::string> _rewardedRichMediaAdUnits = {"256ecd7abcfdd981d7c80999a65d345d"};
  std::string nativeSplashUnit = "5d9df89be7a6d7023d4b553f1cb7a3c5";

  // Whether an id has the MoPub form.
  static bool IsMoPubUnitId(const std::string& id);
};
