/*
 * Starts both analytics services on Awake and forwards named events to sdk::FB. StartFacebook
 * serves the first start and later resumes alike: it initialises if that has not happened yet, and
 * activates the app afterwards.
 */
#include "ads/GameAn.h"

#include "ads/MoPubAdUnit.h"
#include "sdk/analytics/Umeng.h"

#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

namespace {

// A desktop Apple build reports "Unknown" as well, because TARGET_OS_IPHONE is 0 there.
const char* ChannelName() {
#if defined(__ANDROID__)
  return "Android";
#elif defined(__APPLE__) && TARGET_OS_IPHONE
  return "IOS";
#else
  return "Unknown";
#endif
}

// Every player signs in as the same profile.
constexpr const char* kProfileId = "1111";

}  // namespace

void GameAn::Awake() {
  StartUmeng();
  StartFacebook();
}

void GameAn::OnApplicationPause(bool paused) {
  if (!paused) StartFacebook();
}

void GameAn::StartUmeng() {
  // The key is read at this moment, so MoPubAdUnit::Configure has to run before Awake for a
  // configured key to count.
  sdk::Umeng::GA::Start(MoPubAdUnit::UmengAppKey, ChannelName());
  sdk::Umeng::GA::SetLogEnabled(false);
  sdk::Umeng::GA::ProfileSignIn(kProfileId);
}

void GameAn::StartFacebook() {
  // A resume while the first initialisation is pending starts another one.
  if (sdk::FB::IsInitialized()) sdk::FB::ActivateApp();
  else sdk::FB::Init([] { sdk::FB::ActivateApp(); });
}

void GameAn::LogEvent(const std::string& eventID) { LogEvent(eventID, 1.0f, std::nullopt); }

void GameAn::LogEvent(const std::string& logEvent, std::optional<float> valueToSum,
                      const std::optional<std::map<std::string, sdk::AppEventParameter>>& parameters) {
  if (!sdk::FB::IsInitialized()) return;
  sdk::FB::LogAppEvent(logEvent, valueToSum, parameters);
}
