#pragma once
// The host's vibrator service ("vibrator"): hasVibrator(), vibrate(int64 ms)
// and cancel(). The duration is a 64-bit integer, as on the host; a call with
// a 32-bit one finds no method.
#include "sdk/host/HostObject.h"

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
