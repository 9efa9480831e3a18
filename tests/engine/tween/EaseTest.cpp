#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

namespace {

struct EaseCase {
  Ease ease;
  float t;
  float expected;
};

// Values worked out by hand from each curve's definition.
const EaseCase kCases[] = {
    {Ease::Linear, 0.3f, 0.3f},
    {Ease::InQuad, 0.5f, 0.25f},
    {Ease::OutQuad, 0.5f, 0.75f},
    {Ease::InOutQuad, 0.25f, 0.125f},
    {Ease::InOutQuad, 0.75f, 0.875f},
    {Ease::InCubic, 0.5f, 0.125f},
    {Ease::OutCubic, 0.5f, 0.875f},
    {Ease::InOutCubic, 0.25f, 0.0625f},
    {Ease::InQuart, 0.5f, 0.0625f},
    {Ease::OutQuart, 0.5f, 0.9375f},
    {Ease::InOutQuart, 0.25f, 0.03125f},
    {Ease::InSine, 0.5f, 1.0f - std::sqrt(0.5f)},
    {Ease::OutSine, 0.5f, std::sqrt(0.5f)},
    {Ease::InOutSine, 0.25f, (1.0f - std::sqrt(0.5f)) / 2.0f},
    {Ease::InExpo, 0.5f, 0.03125f},
    {Ease::OutExpo, 0.5f, 0.96875f},
    {Ease::InOutExpo, 0.25f, 0.015625f},
    // 2.70158 * 0.125 - 1.70158 * 0.25: dips below zero before rising.
    {Ease::InBack, 0.5f, -0.0876975f},
    {Ease::OutBack, 0.5f, 1.0876975f},
    {Ease::InOutBack, 0.25f, -0.0996818f},
    {Ease::InElastic, 0.5f, -0.015625f},
    {Ease::OutElastic, 0.5f, 1.015625f},
    {Ease::InOutElastic, 0.25f, 0.0119694f},
    {Ease::InBounce, 0.5f, 0.234375f},
    {Ease::OutBounce, 0.5f, 0.765625f},
    {Ease::OutBounce, 0.2f, 0.3025f},
    {Ease::OutBounce, 0.9f, 0.988125f},
    {Ease::InOutBounce, 0.25f, 0.1171875f},
};

const Ease kIns[] = {Ease::InQuad, Ease::InCubic, Ease::InQuart,   Ease::InSine,
                     Ease::InExpo, Ease::InBack,  Ease::InElastic, Ease::InBounce};

// Relies on the enumerators of a family standing side by side in the order in, out, in-out, so
// that steps of 1 and 2 reach the partners. An enumerator put between them would pair the wrong
// curves.
Ease Next(Ease e, int by) { return static_cast<Ease>(static_cast<int>(e) + by); }

}  // namespace

TEST(EaseTest, TableOfValues) {
  for (const EaseCase& c : kCases) {
    EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 2e-6f) << "ease " << static_cast<int>(c.ease) << " at " << c.t;
  }
}

TEST(EaseTest, EveryCurveEndsExactlyAndOutMirrorsIn) {
  for (Ease in : kIns) {
    Ease out = Next(in, 1);
    Ease inOut = Next(in, 2);
    for (Ease e : {in, out, inOut}) {
      // Compared exactly, because a tween has to land on its end value and not near it. Times
      // outside 0 to 1 are clamped.
      EXPECT_EQ(Evaluate(e, 0.0f), 0.0f);
      EXPECT_EQ(Evaluate(e, 1.0f), 1.0f);
      EXPECT_EQ(Evaluate(e, -0.5f), 0.0f);
      EXPECT_EQ(Evaluate(e, 1.5f), 1.0f);
    }
    EXPECT_NEAR(Evaluate(inOut, 0.5f), 0.5f, 1e-5f) << static_cast<int>(in);
    for (float t : {0.1f, 0.37f, 0.5f, 0.81f}) {
      // An out curve is its in curve turned about the centre: out-quad at 0.1 is 1 - 0.9 * 0.9 =
      // 0.19.
      EXPECT_NEAR(Evaluate(out, t), 1.0f - Evaluate(in, 1.0f - t), 2e-5f) << static_cast<int>(in) << " at " << t;
      // The in-out curve is the in curve squeezed into the first half (back and
      // elastic use their own in-out constants).
      bool ownConstants = in == Ease::InBack || in == Ease::InElastic;
      // For quad at t = 0.1, in-out at 0.05 gives 2 * 0.0025 = 0.005, and doubled that is 0.01,
      // the in curve's value at 0.1.
      if (t < 0.5f && !ownConstants) {
        EXPECT_NEAR(Evaluate(inOut, t / 2.0f) * 2.0f, Evaluate(in, t), 2e-5f) << static_cast<int>(in);
      }
    }
  }
}

TEST(EaseTest, OvershootShapesTheBackCurves) {
  EXPECT_NEAR(Evaluate(Ease::OutBack, 0.5f, 0.0f), 0.875f, 1e-6f);  // no overshoot: out-cubic
  // Both are past 1 here: about 1.08 with the default overshoot and 1.162 with 3.
  EXPECT_GT(Evaluate(Ease::OutBack, 0.7f, 3.0f), Evaluate(Ease::OutBack, 0.7f));
}
