/*
 * Pins down the scalar helpers in Mathf: wrapping, interpolation, rounding, float comparison and
 * damping. Plain input and output pairs sit in one table that a single loop checks. Approximately
 * gets its own test because its tolerance depends on the size of the operands, and SmoothDamp gets
 * one because it carries a velocity from call to call.
 */
#include <gtest/gtest.h>

#include "engine/math/Mathf.h"

using namespace engine;

namespace {

struct Case {
  const char* name;
  float got;
  float expected;
};

TEST(Mathf, WrappingAndInterpolationHelpers) {
  // Some rows worked out: PingPong climbs to 2 and turns back, so 3.5 gives 4 - 3.5 = 0.5.
  // LerpAngle adds half of the 20 degree turn to 350 and gives 360, not wrapped to 0. InverseLerp
  // on the reversed range gives (12 - 20) / (10 - 20) = 0.8. SmoothStep at 0.25 gives 3 * 0.0625 -
  // 2 * 0.015625 = 0.15625. A half turn counts as +180, not -180.
  const Case cases[] = {
      {"Repeat of a negative", Mathf::Repeat(-1.0f, 3.0f), 2.0f},
      {"Repeat past length", Mathf::Repeat(7.5f, 3.0f), 1.5f},
      {"Repeat of exact multiple", Mathf::Repeat(-6.0f, 3.0f), 0.0f},
      {"PingPong going back", Mathf::PingPong(3.5f, 2.0f), 0.5f},
      {"PingPong of a negative", Mathf::PingPong(-0.5f, 2.0f), 0.5f},
      {"DeltaAngle across 0", Mathf::DeltaAngle(350.0f, 10.0f), 20.0f},
      {"DeltaAngle backwards across 0", Mathf::DeltaAngle(10.0f, 350.0f), -20.0f},
      {"DeltaAngle of full turns", Mathf::DeltaAngle(0.0f, 725.0f), 5.0f},
      {"DeltaAngle of a half turn", Mathf::DeltaAngle(0.0f, 540.0f), 180.0f},
      {"LerpAngle the short way", Mathf::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f},
      {"MoveTowardsAngle across 0", Mathf::MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f},
      {"MoveTowardsAngle arriving", Mathf::MoveTowardsAngle(350.0f, 10.0f, 30.0f), 10.0f},
      {"InverseLerp inside", Mathf::InverseLerp(10.0f, 20.0f, 15.0f), 0.5f},
      {"InverseLerp clamps above", Mathf::InverseLerp(10.0f, 20.0f, 40.0f), 1.0f},
      {"InverseLerp reversed range", Mathf::InverseLerp(20.0f, 10.0f, 12.0f), 0.8f},
      {"InverseLerp of an empty range", Mathf::InverseLerp(3.0f, 3.0f, 3.0f), 0.0f},
      {"Clamp01 below", Mathf::Clamp01(-0.5f), 0.0f},
      {"Clamp01 above", Mathf::Clamp01(1.5f), 1.0f},
      {"Lerp clamps t", Mathf::Lerp(2.0f, 4.0f, 3.0f), 4.0f},
      {"LerpUnclamped extrapolates", Mathf::LerpUnclamped(2.0f, 4.0f, 3.0f), 8.0f},
      {"MoveTowards steps", Mathf::MoveTowards(0.0f, 10.0f, 3.0f), 3.0f},
      {"MoveTowards does not overshoot", Mathf::MoveTowards(9.0f, 10.0f, 3.0f), 10.0f},
      {"MoveTowards downwards", Mathf::MoveTowards(0.0f, -10.0f, 4.0f), -4.0f},
      {"SmoothStep midpoint", Mathf::SmoothStep(0.0f, 10.0f, 0.5f), 5.0f},
      {"SmoothStep eases in", Mathf::SmoothStep(0.0f, 1.0f, 0.25f), 0.15625f},
      {"Sign of zero", Mathf::Sign(0.0f), 1.0f},
      {"Sign of negative", Mathf::Sign(-0.1f), -1.0f},
      {"Round half to even", Mathf::Round(2.5f), 2.0f},
      {"Round half to even, odd", Mathf::Round(3.5f), 4.0f},
      {"FloorToInt of negative", static_cast<float>(Mathf::FloorToInt(-1.5f)), -2.0f},
      {"CeilToInt of negative", static_cast<float>(Mathf::CeilToInt(-1.5f)), -1.0f},
      {"Clamp int", static_cast<float>(Mathf::Clamp(7, 0, 5)), 5.0f},
      {"Max of a list", Mathf::Max({3.0f, -1.0f, 8.0f, 2.0f}), 8.0f},
      {"Min of mixed types", Mathf::Min(2, 1.5f), 1.5f},
  };
  // The tolerance is absolute, which suits values this small; the name tells which row failed.
  for (const auto& c : cases) EXPECT_NEAR(c.got, c.expected, 1e-5f) << c.name;
}

TEST(Mathf, ApproximatelyScalesWithMagnitude) {
  // Adding 1e-7 to 1 rounds to the very next float, while 1.00001 below is dozens of floats away.
  EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
  EXPECT_FALSE(Mathf::Approximately(1.0f, 1.00001f));
  EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));  // relative at large values
  EXPECT_FALSE(Mathf::Approximately(1e6f, 1e6f + 2.0f));
  EXPECT_TRUE(Mathf::Approximately(0.0f, 0.0f));
  EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-30f));  // near zero only a few denormals pass
  EXPECT_TRUE(Mathf::Approximately(0.1f + 0.2f, 0.3f));
}

TEST(Mathf, SmoothDampSettlesWithoutOvershoot) {
  float value = 0.0f, velocity = 0.0f;
  float previous = value;
  // 300 steps of 1/60 make 5 seconds, many times the 0.3 smoothing time, so the value has room to
  // settle.
  for (int i = 0; i < 300; ++i) {
    value = Mathf::SmoothDamp(value, 10.0f, velocity, 0.3f, 1.0f / 60.0f);
    EXPECT_LE(value, 10.0f);
    // Together with the upper bound this rules out both overshoot and swinging back.
    EXPECT_GE(value, previous);
    previous = value;
  }
  EXPECT_NEAR(value, 10.0f, 1e-3f);

  // The speed limit holds.
  value = 0.0f;
  // The velocity left from the first run would otherwise feed into this one.
  velocity = 0.0f;
  value = Mathf::SmoothDamp(value, 100.0f, velocity, 0.1f, 0.1f, 5.0f);
  // A speed of 5 over a step of 0.1 allows a move of 0.5 at most, far short of the target at 100;
  // the extra 1e-4 absorbs rounding.
  EXPECT_LE(value, 5.0f * 0.1f + 1e-4f);
  // A zero time step changes nothing.
  EXPECT_EQ(Mathf::SmoothDamp(3.0f, 10.0f, velocity, 0.3f, 0.0f), 3.0f);
}

}  // namespace
