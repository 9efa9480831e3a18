/*
 * Checks the rotation conventions and the edge cases of the quaternion functions. Euler angles are
 * in degrees and apply roll about z, then pitch about x, then yaw about y, in a left-handed space.
 * A rotation has two quaternions, q and -q, and many Euler triples, so several tests compare the
 * turned vectors or the angle between rotations instead of raw components. Inputs at the poles,
 * opposite directions and zero-length vectors are included because the usual formulas break down
 * there.
 */
#include <gtest/gtest.h>

#include "engine/math/Quaternion.h"

using namespace engine;

namespace {

struct TurnCase {
  Vector3 euler;
  Vector3 input;
  Vector3 expected;
};

TEST(Rotation, EulerTurnsAxesTheLeftHandedWay) {
  const TurnCase cases[] = {
      {{0, 90, 0}, Vector3::forward(), Vector3::right()},  // yaw right
      {{0, -90, 0}, Vector3::forward(), Vector3::left()},  // yaw left
      {{90, 0, 0}, Vector3::forward(), Vector3::down()},   // pitch down
      {{0, 0, 90}, Vector3::right(), Vector3::up()},       // roll
      {{0, 180, 0}, Vector3::right(), Vector3::left()},
      // z first, then x, then y: the roll moves right to up, the pitch moves up to forward,
      // the yaw moves forward to right.
      {{90, 90, 90}, Vector3::right(), Vector3::right()},
      {{90, 90, 90}, Vector3::up(), Vector3::forward()},
  };
  for (const auto& c : cases) {
    // For the last case, up under (90, 90, 90): the roll takes up to left, the pitch about x
    // leaves left alone, and the yaw takes left to forward.
    EXPECT_TRUE(Approximately(Quaternion::Euler(c.euler) * c.input, c.expected))
        << "euler " << c.euler << " on " << c.input << " gave " << Quaternion::Euler(c.euler) * c.input;
  }
}

TEST(Rotation, EulerComposesYawOfPitchOfRoll) {
  const Quaternion composed = Quaternion::AngleAxis(40, Vector3::up()) * Quaternion::AngleAxis(30, Vector3::right()) *
                              Quaternion::AngleAxis(50, Vector3::forward());
  // The arguments are in x, y, z order, while the product reads yaw, pitch, roll from the left, so
  // the rightmost factor, the roll, acts first.
  EXPECT_TRUE(Approximately(Quaternion::Euler(30, 40, 50), composed));
}

TEST(Rotation, ProductAppliesRightOperandFirst) {
  const Quaternion yaw = Quaternion::Euler(0, 90, 0), pitch = Quaternion::Euler(90, 0, 0);
  // Pitch first sends forward down, and a yaw leaves down alone.
  EXPECT_TRUE(Approximately((yaw * pitch) * Vector3::forward(), Vector3::down()));
  // Yaw first sends forward right, and a pitch leaves right alone.
  EXPECT_TRUE(Approximately((pitch * yaw) * Vector3::forward(), Vector3::right()));
  EXPECT_TRUE(Approximately((yaw * pitch) * Vector3::forward(), yaw * (pitch * Vector3::forward())));
}

TEST(Rotation, EulerAnglesReadBackInZeroTo360) {
  const std::pair<Vector3, Vector3> cases[] = {
      {{15, -15, 0}, {15, 345, 0}}, {{-30, 0, 0}, {330, 0, 0}}, {{0, 0, -45}, {0, 0, 315}},
      {{10, 20, 30}, {10, 20, 30}}, {{0, 370, 0}, {0, 10, 0}},  {{0, 0, 0}, {0, 0, 0}},
  };
  // Compares the triples themselves, so it fixes the reported range: -15 reads back as 345 and 370
  // as 10.
  for (const auto& [in, out] : cases) {
    EXPECT_TRUE(Approximately(Quaternion::Euler(in).eulerAngles(), out, 1e-3f))
        << in << " read back as " << Quaternion::Euler(in).eulerAngles();
  }
}

TEST(Rotation, EulerAnglesRoundTripOverGrid) {
  // Includes the gimbal poles (x = +-90) and angles just off them.
  const float xs[] = {-180, -135, -90, -89.9f, -45, -10, 0, 30, 89.99f, 90, 90.01f, 120, 270};
  const float ys[] = {-170, -90, -15, 0, 45, 90, 180, 300};
  const float zs[] = {-120, -30, 0, 15, 90, 179, 200};
  // Runs 13 * 8 * 7 = 728 combinations. At the poles yaw and roll turn about the same axis, so
  // only their combined effect can be recovered.
  for (float ex : xs)
    for (float ey : ys)
      for (float ez : zs) {
        const Quaternion q = Quaternion::Euler(ex, ey, ez);
        const Vector3 back = q.eulerAngles();
        for (int i = 0; i < 3; ++i) {
          EXPECT_GE(back[i], 0.0f);
          // The upper bound is strict: a tiny negative angle plus 360 rounds to exactly 360 in
          // float, and must still come back below it.
          EXPECT_LT(back[i], 360.0f);
        }
        // The triple may differ from the input and still be right. For example (120, y, z) is the
        // same rotation as (60, y + 180, z + 180), so the rotations are compared, not the angles.
        EXPECT_LT(Quaternion::Angle(Quaternion::Euler(back), q), 0.01f)
            << "euler (" << ex << ", " << ey << ", " << ez << ") read back as " << back;
      }
}

TEST(Rotation, LookRotationPointsForwardAndKeepsUp) {
  EXPECT_TRUE(Approximately(Quaternion::LookRotation(Vector3::forward()), Quaternion::identity()));
  EXPECT_TRUE(Approximately(Quaternion::LookRotation(Vector3::right()), Quaternion::Euler(0, 90, 0)));
  EXPECT_TRUE(Approximately(Quaternion::LookRotation(Vector3::left()), Quaternion::Euler(0, 270, 0)));
  EXPECT_TRUE(Approximately(Quaternion::LookRotation(Vector3::back()), Quaternion::Euler(0, 180, 0)));

  // Straight up and straight down are parallel to the default up vector, which then gives no
  // sideways direction; the last entry is only just off that pole.
  const Vector3 dirs[] = {{1, 2, 3}, {-4, -1, 0.5f}, {0, 1, 0}, {0, -3, 0}, {0.001f, 1, 0}};
  for (const Vector3& d : dirs) {
    const Quaternion q = Quaternion::LookRotation(d);
    EXPECT_TRUE(Approximately(q * Vector3::forward(), d.normalized())) << d;
    const Vector3 up = q * Vector3::up();
    const Vector3 right = q * Vector3::right();
    EXPECT_NEAR(right.y, 0.0f, 1e-4f) << d;  // no roll
    // Looking straight up or down leaves the up vector horizontal, with y at 0, so a little
    // rounding below zero is allowed.
    EXPECT_GE(up.y, -1e-4f) << d;            // and not upside down
  }
  // A custom up is honoured.
  const Quaternion rolled = Quaternion::LookRotation(Vector3::forward(), Vector3::right());
  // Forward and the custom up are perpendicular here, so up can land on it exactly.
  EXPECT_TRUE(Approximately(rolled * Vector3::up(), Vector3::right()));
  // Degenerate input stays finite.
  EXPECT_EQ(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity());
}

TEST(Rotation, FromToRotationTurnsOneDirectionOntoAnother) {
  const std::pair<Vector3, Vector3> cases[] = {
      {{0, 0, 1}, {1, 0, 0}},  {{1, 2, 3}, {-2, 0.5f, 1}}, {{0, 1, 0}, {0, -2, 0}},
      {{1, 0, 0}, {-1, 0, 0}}, {{0, 0, 5}, {0, 0, 1}},
  };
  // The pairs cover opposite directions, where no single turning axis is defined, and parallel
  // ones of different length, where the rotation must be the identity.
  for (const auto& [from, to] : cases) {
    const Quaternion q = Quaternion::FromToRotation(from, to);
    EXPECT_TRUE(Approximately(q * from.normalized(), to.normalized())) << from << " -> " << to;
    // No rotation that takes one direction onto the other can be smaller than the angle between
    // them, so equality shows there is no extra twist.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), q), Vector3::Angle(from, to), 1e-2f);
  }
}

TEST(Rotation, AngleSlerpAndRotateTowards) {
  const Quaternion a = Quaternion::identity(), b = Quaternion::Euler(0, 90, 0);
  EXPECT_NEAR(Quaternion::Angle(a, b), 90.0f, 1e-3f);
  EXPECT_NEAR(Quaternion::Angle(b, Quaternion(-b.x, -b.y, -b.z, -b.w)), 0.0f, 1e-4f);
  // The cosine of half this angle rounds to 1 in float, so an arccosine alone would report 0 and
  // miss the tolerance.
  EXPECT_NEAR(Quaternion::Angle(a, Quaternion::Euler(0, 0.01f, 0)), 0.01f, 1e-4f);

  EXPECT_TRUE(Approximately(Quaternion::Slerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0)));
  EXPECT_TRUE(Approximately(Quaternion::Slerp(a, b, 2.0f), b));  // clamped
  // Twice the 90 degree turn gives 180, where the clamped version above stops at b.
  EXPECT_TRUE(Approximately(Quaternion::SlerpUnclamped(a, b, 2.0f), Quaternion::Euler(0, 180, 0)));
  // The negated target is the same rotation and must not send it the long way round.
  const Quaternion negB(-b.x, -b.y, -b.z, -b.w);
  EXPECT_TRUE(Approximately(Quaternion::Slerp(a, negB, 0.5f), Quaternion::Euler(0, 45, 0)));
  EXPECT_TRUE(Approximately(Quaternion::Lerp(a, negB, 0.5f), Quaternion::Euler(0, 45, 0)));

  const Quaternion step = Quaternion::RotateTowards(a, b, 10.0f);
  // The two angles, 10 and 80, add up to the full 90, so the step lies on the direct path to b.
  EXPECT_NEAR(Quaternion::Angle(a, step), 10.0f, 1e-3f);
  EXPECT_NEAR(Quaternion::Angle(step, b), 80.0f, 1e-3f);
  EXPECT_EQ(Quaternion::RotateTowards(a, b, 500.0f), b);  // lands exactly, no overshoot
}

TEST(Rotation, InverseAndAngleAxisRoundTrip) {
  const Quaternion q = Quaternion::AngleAxis(70, Vector3(1, -2, 0.5f));
  EXPECT_TRUE(Approximately(q * Quaternion::Inverse(q), Quaternion::identity()));
  const Vector3 p(3, -1, 2);
  EXPECT_TRUE(Approximately(Quaternion::Inverse(q) * (q * p), p));

  float angle = 0;
  Vector3 axis;
  q.ToAngleAxis(angle, axis);
  EXPECT_NEAR(angle, 70.0f, 1e-3f);
  // The axis passed in was not of unit length, yet the angle survives and the axis reads back
  // normalized.
  EXPECT_TRUE(Approximately(axis, Vector3(1, -2, 0.5f).normalized()));
  // The identity has no axis of its own, so only its unit length is checked. The angle still holds
  // 70 from the call above and must be overwritten with 0.
  Quaternion::identity().ToAngleAxis(angle, axis);
  EXPECT_EQ(angle, 0.0f);
  EXPECT_NEAR(axis.magnitude(), 1.0f, 1e-6f);
}

}  // namespace
