#pragma once
// The app-events service, in the shape of its host SDK. Init completes after
// a delay of unscaled game time (SetInitDelay), on the main thread; until then
// IsInitialized is false and events are refused. Calls come from the main
// thread.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>

namespace sdk {

using AppEventParameter = std::variant<std::string, int, int64_t, float, double, bool>;

class FB {
 public:
  static bool IsInitialized();
  static void Init(std::function<void()> onInitComplete = {});
  static void ActivateApp();
  static void LogAppEvent(const std::string& logEvent, std::optional<float> valueToSum = std::nullopt,
                          const std::optional<std::map<std::string, AppEventParameter>>& parameters = std::nullopt);

  // The local service: how long an Init takes, in seconds (default 0.3).
  static void SetInitDelay(double seconds);
  static double initDelay();
};

}  // namespace sdk
