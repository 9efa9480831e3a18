/*
 * Tests touch, shape and height together.
 */
#include "engine/platform/SidewaysPhone.h"

namespace engine {

bool IsSidewaysPhone(bool touchScreen, double cssWidth, double cssHeight) {
  // Strict bounds: a square or 500-high screen fails.
  return touchScreen && cssWidth > cssHeight && cssHeight < kSidewaysPhoneHeight;
}

}  // namespace engine
