/*
 * Checks the engine's vector, rectangle, bounding box and colour values against results worked out
 * by hand. The tests share no state and need no scene, so they can run in any order. Within a
 * test, though, some steps build on earlier ones: the box grows through successive calls, and each
 * expectation relies on the changes before it. Angles and the HSV round trip are compared with a
 * tolerance, since their results carry rounding error.
 */
#include <gtest/gtest.h>

#include "engine/math/MathAll.h"

using namespace engine;

namespace {

TEST(Vectors, AnglesProjectionsAndSteps) {
  EXPECT_NEAR(Vector3::Angle(Vector3::forward(), Vector3(1, 0, 1)), 45.0f, 1e-4f);
  // A zero vector has no direction, so the angle is defined as 0 instead of becoming NaN.
  EXPECT_EQ(Vector3::Angle(Vector3::zero(), Vector3::up()), 0.0f);
  // A positive yaw about +y turns forward towards right.
  EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), Vector3::right(), Vector3::up()), 90.0f, 1e-4f);
  EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), Vector3::left(), Vector3::up()), -90.0f, 1e-4f);
  EXPECT_NEAR(Vector2::SignedAngle(Vector2::right(), Vector2::up()), 90.0f, 1e-4f);
  EXPECT_EQ(Vector2::Perpendicular(Vector2::right()), Vector2::up());

  // A vector this short counts as having no direction and gives zero, not a unit vector.
  EXPECT_EQ(Vector3(1e-7f, 0, 0).normalized(), Vector3::zero());
  EXPECT_TRUE(Approximately(Vector3(0, 3, 4).normalized(), {0, 0.6f, 0.8f}));
  // The axis need not be unit length: dot 6 over squared length 4 is 1.5, times (0, 2, 0) gives
  // (0, 3, 0).
  EXPECT_TRUE(Approximately(Vector3::Project({2, 3, 4}, {0, 2, 0}), {0, 3, 0}));
  EXPECT_TRUE(Approximately(Vector3::ProjectOnPlane({2, 3, 4}, {0, 2, 0}), {2, 0, 4}));
  EXPECT_TRUE(Approximately(Vector3::Reflect({1, -1, 0}, Vector3::up()), {1, 1, 0}));
  EXPECT_TRUE(Approximately(Vector3::ClampMagnitude({0, 0, 10}, 2), {0, 0, 2}));
  EXPECT_EQ(Vector3::ClampMagnitude({0, 1, 0}, 2), Vector3(0, 1, 0));
  EXPECT_TRUE(Approximately(Vector3::MoveTowards({0, 0, 0}, {0, 0, 10}, 4), {0, 0, 4}));
  // Only 1 unit remains and the step is 4, so the move stops on the target without overshooting.
  EXPECT_EQ(Vector3::MoveTowards({0, 0, 9}, {0, 0, 10}, 4), Vector3(0, 0, 10));
  // Direction and length are blended separately: halfway is 45 degrees, with length (1 + 3) / 2 =
  // 2.
  EXPECT_TRUE(
      Approximately(Vector3::Slerp(Vector3::forward(), Vector3::right() * 3, 0.5f), Vector3(1, 0, 1).normalized() * 2));
  EXPECT_TRUE(Approximately(
      Vector3::Slerp(Vector3::forward(), Vector3::back(), 0.5f).normalized().sqrMagnitude() * Vector3::one(),
      Vector3::one()));  // opposite directions still give a unit vector
  EXPECT_EQ(Vector2(Vector3(1, 2, 3)), Vector2(1, 2));
  EXPECT_EQ(Vector3(Vector2(1, 2), 5), Vector3(1, 2, 5));
  EXPECT_EQ(Vector4(Vector3(1, 2, 3), 4).xyz(), Vector3(1, 2, 3));
}

TEST(RectTest, ContainsIsHalfOpenAndOverlapsIgnoresTouching) {
  const Rect r(0, 0, 10, 20);
  const std::pair<Vector2, bool> points[] = {
      {{0, 0}, true},   {{5, 10}, true},  {{9.999f, 19.999f}, true},
      {{10, 5}, false}, {{5, 20}, false}, {{-0.001f, 5}, false},
  };
  for (const auto& [p, inside] : points) EXPECT_EQ(r.Contains(p), inside) << p;

  EXPECT_TRUE(r.Overlaps(Rect(9, 19, 5, 5)));
  EXPECT_FALSE(r.Overlaps(Rect(10, 0, 5, 5)));  // shares an edge only
  EXPECT_TRUE(r.Overlaps(Rect(2, 2, 1, 1)));    // nested
  EXPECT_FALSE(r.Overlaps(Rect(-5, 25, 3, 3)));

  EXPECT_EQ(Rect::MinMaxRect(1, 2, 4, 8), Rect(1, 2, 3, 6));
  Rect moved = r;
  moved.SetXMin(4);  // keeps the right edge
  EXPECT_EQ(moved, Rect(4, 0, 6, 20));
  // Only the top edge moves: y stays 0 and the height drops from 20 to 5.
  moved.SetYMax(5);
  EXPECT_EQ(moved.max(), Vector2(10, 5));
  EXPECT_EQ(r.center(), Vector2(5, 10));
}

TEST(BoundsTest, EncapsulateContainsIntersects) {
  Bounds b({0, 0, 0}, {2, 2, 2});
  EXPECT_EQ(b.extents, Vector3(1, 1, 1));
  b.Encapsulate(Vector3(3, 0, 0));
  EXPECT_EQ(b.min(), Vector3(-1, -1, -1));
  EXPECT_EQ(b.max(), Vector3(3, 1, 1));
  EXPECT_TRUE(b.Contains({3, 1, -1}));  // boundary is inside
  EXPECT_FALSE(b.Contains({3.01f, 0, 0}));
  // The box now ends at x = 3, where this one begins. Touching counts as intersecting here, unlike
  // Rect::Overlaps.
  EXPECT_TRUE(b.Intersects(Bounds({4, 0, 0}, {2, 2, 2})));
  EXPECT_FALSE(b.Intersects(Bounds({5, 0, 0}, {1, 1, 1})));
  b.Encapsulate(Bounds({0, 10, 0}, {2, 2, 2}));
  EXPECT_EQ(b.max().y, 11.0f);
  // The amount is added to the full size, not to each side: (4, 12, 2) becomes (6, 14, 4).
  b.Expand(2);
  EXPECT_EQ(b.size(), Vector3(6, 14, 4));
}

TEST(ColorTest, HsvRoundTripAndKnownHues) {
  const std::pair<float, Color> hues[] = {
      {0.0f, Color::red()},  {1.0f / 3, Color::green()},   {2.0f / 3, Color::blue()}, {1.0f / 6, Color(1, 1, 0)},
      {0.5f, Color::cyan()}, {5.0f / 6, Color::magenta()}, {1.0f, Color::red()},
  };
  for (const auto& [h, c] : hues) EXPECT_TRUE(Approximately(Color::HSVToRGB(h, 1, 1), c)) << h;
  EXPECT_TRUE(Approximately(Color::HSVToRGB(0.3f, 0, 0.4f), Color(0.4f, 0.4f, 0.4f)));

  // Saturation and value start above 0 because greys and black have no hue to recover. Hue stays
  // below 1 because 1 is red again, the same colour as 0.
  for (float h = 0; h < 1; h += 0.07f)
    for (float s = 0.1f; s <= 1; s += 0.3f)
      for (float v = 0.1f; v <= 1; v += 0.3f) {
        float h2, s2, v2;
        Color::RGBToHSV(Color::HSVToRGB(h, s, v), h2, s2, v2);
        EXPECT_NEAR(h2, h, 1e-4f);
        EXPECT_NEAR(s2, s, 1e-4f);
        EXPECT_NEAR(v2, v, 1e-4f);
      }
}

TEST(ColorTest, BytesHexAndArithmetic) {
  // The bytes run red, green, blue, alpha from the highest down: FF, 80, 00, 40.
  const Color c = Color::FromHex(0xFF800040u);
  EXPECT_EQ(c, Color(1, 128 / 255.0f, 0, 64 / 255.0f));
  EXPECT_EQ(Color32(c), Color32(255, 128, 0, 64));
  EXPECT_EQ(Color32(Color(2, -1, 0.5f, 1)), Color32(255, 0, 128, 255));  // clamps and rounds
  EXPECT_EQ(Color(Color32(10, 20, 30, 40)), Color::FromBytes(10, 20, 30, 40));
  // Scaling by a number also scales alpha.
  EXPECT_EQ(Color::white() * 0.5f, Color(0.5f, 0.5f, 0.5f, 0.5f));
  EXPECT_EQ(Color::red() * Color::gray(), Color(0.5f, 0, 0, 1));
  // The factor 2 is clamped to 1, so the blend ends at white.
  EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 2), Color::white());
  EXPECT_NEAR(Color::white().grayscale(), 1.0f, 1e-6f);
}

}  // namespace
