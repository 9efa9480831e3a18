#include "world/EasyVibro.h"

sdk::HostObject& EasyVibro::vibrator() {
  // The handle stands for the service, so it is taken once and kept.
  static sdk::HostObject service = sdk::HostObject::CurrentActivity().GetSystemService("vibrator");
  return service;
}

bool EasyVibro::HasVibrator() {
  const sdk::HostObject& v = vibrator();
  return !v.IsNull() && v.Call<bool>("hasVibrator");
}

void EasyVibro::Vibrate(int64_t time) {
  if (!HasVibrator() || !hasVibrate) return;
  vibrator().Call("vibrate", time);
}
