#pragma once
// Analytics: starts the two services when created and sends the game's
// named events to the app-events service. Events sent before that service
// has finished initialising are dropped, not queued.
#include "engine/core/Component.h"
#include "sdk/analytics/FB.h"

#include <map>
#include <optional>
#include <string>

class GameAn : public engine::Component {
 public:
  // Value to sum 1, no parameters.
  static void LogEvent(const std::string& eventID);
  static void LogEvent(const std::string& logEvent, std::optional<float> valueToSum,
                       const std::optional<std::map<std::string, sdk::AppEventParameter>>& parameters);

  void Awake() override;
  void OnApplicationPause(bool paused) override;

 private:
  static void StartUmeng();
  static void StartFacebook();
};
