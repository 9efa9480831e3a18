// Which screens get the "turn your phone" card: phones held sideways only;
// tablets, desktops and upright phones keep the game.
#include "engine/platform/SidewaysPhone.h"

#include <gtest/gtest.h>

namespace {

// The rows pin three conditions that must hold together: a touch screen, wider than high, and less
// than 500 CSS pixels high. The limit itself is excluded: 1000 by 500 keeps the game, 1000 by 499
// gets the card. A square screen does not count as sideways.
TEST(SidewaysPhone, OnlyAShortWideTouchScreenIsAPhoneHeldSideways) {
  struct Case {
    const char* what;
    bool touch;
    double width, height;  // CSS pixels
    bool sideways;
  } cases[] = {
      {"a 20:9 phone sideways", true, 915, 412, true},
      {"a 19.5:9 phone sideways", true, 844, 390, true},
      {"a small phone sideways", true, 640, 360, true},
      {"a phone sideways with its bars shown", true, 780, 320, true},
      {"a large phone sideways", true, 932, 430, true},
      {"a 20:9 phone upright", true, 412, 915, false},
      {"a small phone upright", true, 360, 640, false},
      {"a tablet sideways", true, 1024, 768, false},
      {"a large tablet sideways", true, 1366, 1024, false},
      {"a tablet upright", true, 768, 1024, false},
      {"as high as a phone may be", true, 1000, 500, false},
      {"just under it", true, 1000, 499, true},
      {"square", true, 420, 420, false},
      {"a short wide desktop window", false, 915, 412, false},
      {"a desktop window", false, 1280, 720, false},
  };
  for (const Case& c : cases) {
    // EXPECT lets the remaining rows run after a mismatch, and the label tells which row it was.
    EXPECT_EQ(engine::IsSidewaysPhone(c.touch, c.width, c.height), c.sideways) << c.what;
  }
}

}  // namespace
