#pragma once
// The host's vibrator service ("vibrator"): hasVibrator(), vibrate(int64 ms)
// and cancel(). The duration is a 64-bit integer, as on the host; a call with
// a 32-bit one finds no method.
#include "sdk/host/HostObject.h"

#include <functional>
#include <mutex>
#include <vector>

namespace sdk {

constexpr const char* kVibratorClass = "android.os.Vibrator";

// The desktop's: reports no vibrator, or (a setting) one that logs each pulse.
class DesktopVibrator : public HostInstance {
 public:
  explicit DesktopVibrator(bool present);
  std::optional<HostResult> Invoke(const std::string& method, const std::vector<HostValue>& args) override;

 private:
  bool present_;
};

// Installs the logging vibrator, or puts back the default that has none.
void UseLoggingVibrator(bool on);

// The browser's: the page's vibration API. A phone whose browser has none
// (every iOS browser, most desktops) reports no vibrator.
class BrowserVibrator : public HostInstance {
 public:
  struct Page {
    std::function<bool()> canVibrate;                   // navigator.vibrate is there
    std::function<void(int64_t milliseconds)> vibrate;  // 0 stops a pulse under way
  };

  explicit BrowserVibrator(Page page);
  std::optional<HostResult> Invoke(const std::string& method, const std::vector<HostValue>& args) override;

  // The page this game runs in (the web build; elsewhere a page without the API).
  static Page ThisPage();

 private:
  Page page_;
};

// Installs the browser's vibrator over this page's vibration API.
void UseBrowserVibrator();

// For tests: records every call it receives.
class RecordingVibrator : public HostInstance {
 public:
  struct Call {
    std::string method;
    std::vector<HostValue> args;
  };

  explicit RecordingVibrator(bool hasVibrator = true);
  std::optional<HostResult> Invoke(const std::string& method, const std::vector<HostValue>& args) override;

  void SetHasVibrator(bool has);
  std::vector<Call> calls() const;
  // The durations of the vibrate calls, in order.
  std::vector<int64_t> pulses() const;

 private:
  mutable std::mutex mutex_;
  bool hasVibrator_;
  std::vector<Call> calls_;
};

}  // namespace sdk
