/*
 * Reads the shared switch on each call, so toggling it affects the next request.
 */
#include "world/VibrateManager.h"

#include "world/EasyVibro.h"

void VibrateManager::VibrateMedium() {
  if (!isVibrate) return;
  EasyVibro::Vibrate(mediumMilliseconds);
}
