#pragma once
// A thin wrapper around the host's vibrator service, reached through the
// host activity on first use.
#include "sdk/host/HostObject.h"

#include <cstdint>

struct EasyVibro {
  static inline bool hasVibrate = true;

  static bool HasVibrator();
  // Milliseconds; nothing happens without a vibrator.
  static void Vibrate(int64_t time);

  // The service handle, taken once per process.
  static sdk::HostObject& vibrator();
};
