#pragma once
// The game's vibration switch (the start screen's button toggles it; not saved).
struct VibrateManager {
  static inline bool isVibrate = true;
  static constexpr long mediumMilliseconds = 30;

  // A 30 ms pulse, unless vibration is switched off.
  static void VibrateMedium();
};
