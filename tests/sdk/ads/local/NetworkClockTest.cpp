#include "sdk/ads/local/NetworkClock.h"

#include <gtest/gtest.h>

// Switching clocks (the app picks one after the ads were created) keeps the
// time, so that what is due stays due when it was; no clock goes back.
TEST(NetworkClockTest, SwitchingKindsKeepsTheTime) {
  sdk::NetworkClock clock;
  clock.Restart(sdk::AdClock::Manual);
  clock.MoveOnTo(5.0);
  clock.SwitchTo(sdk::AdClock::EngineFrames);
  EXPECT_EQ(clock.Now(), 5.0);
  clock.MoveOnTo(4.0);
  EXPECT_EQ(clock.Now(), 5.0) << "never back";

  clock.SwitchTo(sdk::AdClock::Wall);
  EXPECT_GE(clock.Now(), 5.0);
  clock.SwitchTo(sdk::AdClock::Manual);
  const double wall = clock.Now();
  EXPECT_GE(wall, 5.0);
  clock.MoveOnTo(wall + 1.0);
  EXPECT_EQ(clock.Now(), wall + 1.0);

  clock.Restart(sdk::AdClock::Manual);
  EXPECT_EQ(clock.Now(), 0.0);
}
