/*
 * Follows tweens whose path matters as much as their end: jumps, punches, added turns,
 * shortest-way rotations, and the generic tween over a getter and setter. Most tests sample the
 * path frame by frame with a linear ease, so progress equals elapsed time, and then check the
 * value at the end. Frame lengths are powers of two, which lets the sums of time come out exact.
 */
#include "TweenFixture.h"

#include <algorithm>

using namespace engine;

TEST_F(TweenTest, JumpReachesItsHeightAndEndsExactlyAtTheEnd) {
  struct Case {
    int jumps;
    float topAt;  // seconds into the 1 s jump when a hop peaks
  };
  // With n jumps the hops peak at (k + 0.5) / n of the way, so two jumps peak at 0.25 and 0.75 and
  // four first peak at 0.125.
  for (const Case& c : {Case{1, 0.5f}, Case{2, 0.25f}, Case{2, 0.75f}, Case{4, 0.125f}}) {
    // Called by hand so that each case starts in a fresh scene, without the objects and tweens of
    // the one before.
    SetUp();
    Transform* parent = NewTransform("parent");
    // The offset parent tells world from local space: an end taken as local would put the body 10
    // units too far along x.
    parent->SetPosition(Vector3(10, 0, 0));
    Transform* t = NewTransform("body");
    t->SetParent(parent, false);
    const Vector3 start = t->position();
    const Vector3 end(14, 1, 2);  // world
    Tweens::Jump(t, end, 2.0f, c.jumps, 1.0f)->SetEase(Ease::Linear);
    float highest = -1e9f;
    const int frames = 64;
    for (int i = 1; i <= frames; ++i) {
      Frame(1.0f / frames);
      float s = static_cast<float>(i) / frames;
      Vector3 line = Vector3::LerpUnclamped(start, end, s);
      // Height is measured from the straight line between start and end, not from the ground. With
      // one jump, halfway along, the line is at y = 0.5 and the body at 2.5.
      float above = t->position().y - line.y;
      highest = std::max(highest, above);
      EXPECT_NEAR(t->position().x, line.x, 1e-4f);
      EXPECT_GE(above, -1e-4f);
      // An exact float comparison works because i / 64 and the listed peaks are all exact in
      // binary.
      if (s == c.topAt) {
        EXPECT_NEAR(above, 2.0f, 1e-4f) << c.jumps << " jumps at " << s;
      }
      if (s == 0.5f && c.jumps % 2 == 0) {
        EXPECT_NEAR(above, 0.0f, 1e-4f) << "between two hops";
      }
    }
    EXPECT_NEAR(highest, 2.0f, 1e-4f);
    EXPECT_EQ(t->position(), end);
  }
}

TEST_F(TweenTest, PunchesReturnExactlyToTheirStart) {
  for (float elasticity : {1.0f, 0.5f, 0.0f}) {
    SetUp();
    Transform* t = NewTransform();
    const Vector3 start(1, 2, 3);
    t->SetLocalPosition(start);
    t->SetLocalScale(Vector3(1, 1, 1));
    t->SetLocalRotation(Quaternion::Euler(0, 40, 0));
    const Quaternion startRotation = t->localRotation();  // as the transform keeps it, normalised
    Tweens::PunchPosition(t, Vector3(0, 1, 0), 0.5f, 10, elasticity)->SetEase(Ease::Linear);
    Tweens::PunchScale(t, Vector3(0.5f, 0.5f, 0), 0.5f, 10, elasticity);
    Tweens::PunchRotation(t, Vector3(0, 0, 30), 0.5f, 10, elasticity);
    float lowest = 1e9f, highest = -1e9f;
    int crossings = 0;
    float last = 0.0f;
    // 64 frames of 1/128 s make up exactly the 0.5 s of the punches, so the last frame is the one
    // that ends them.
    for (int i = 0; i < 64; ++i) {
      Frame(1.0f / 128.0f);
      float dy = t->localPosition().y - start.y;
      lowest = std::min(lowest, dy);
      highest = std::max(highest, dy);
      // Only swings beyond 0.001 on both sides count, and last keeps the latest value outside that
      // band. Rounding noise around zero therefore adds no crossings, and a frame that falls
      // inside the band does not hide one.
      if ((dy > 1e-3f && last < -1e-3f) || (dy < -1e-3f && last > 1e-3f)) ++crossings;
      if (std::abs(dy) > 1e-3f) last = dy;
      EXPECT_EQ(t->localPosition().x, start.x);
    }
    EXPECT_NEAR(highest, 1.0f, 0.01f) << "the first swing reaches the punch";
    if (elasticity == 0.0f) {
      EXPECT_GE(lowest, 0.0f) << "no swing back past the start";
    } else {
      // The bound shrinks with elasticity: at least 0.3 back for 1, and 0.15 for 0.5.
      EXPECT_LT(lowest, -0.3f * elasticity) << "swings back past the start";
      EXPECT_EQ(crossings, 4) << "five swings for 10 per second over half a second";
    }
    EXPECT_EQ(t->localPosition(), start);
    EXPECT_EQ(t->localScale(), Vector3(1, 1, 1));
    EXPECT_EQ(t->localRotation(), startRotation);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
  }
}

TEST_F(TweenTest, RotateAddTurnsTheWholeAngleAboutTheWorldAxis) {
  Transform* t = NewTransform();
  t->SetRotation(Quaternion::Euler(0, 30, 0));
  Tweens::RotateAdd(t, Vector3::up(), 900.0f, 1.0f)->SetEase(Ease::Linear);
  float turned = 0.0f;
  Vector3 previous = t->forward();
  for (int i = 1; i <= 64; ++i) {
    Frame(1.0f / 64.0f);
    Vector3 now = t->forward();
    // Each frame turns about 14 degrees, far below the 180 at which a signed angle becomes
    // ambiguous, so the sum counts whole turns that the rotation itself cannot show.
    turned += Vector3::SignedAngle(previous, now, Vector3::up());
    previous = now;
    if (i == 32) {
      // 450 degrees in: a quarter turn past the start, not a slerp's short cut.
      EXPECT_NEAR(turned, 450.0f, 0.05f);
      EXPECT_TRUE(Approximately(t->rotation(), Quaternion::Euler(0, 30 + 90, 0), 1e-5f));
    }
  }
  // 900 degrees is two full turns and a half, which is why the final rotation is only 180 from the
  // start.
  EXPECT_NEAR(turned, 900.0f, 0.05f);
  EXPECT_TRUE(Approximately(t->rotation(), Quaternion::Euler(0, 30 + 180, 0), 1e-6f));
}

TEST_F(TweenTest, RotateGoesTheShortestWayToEulerAngles) {
  Transform* parent = NewTransform("parent");
  parent->SetRotation(Quaternion::Euler(0, 90, 0));
  Transform* t = NewTransform("child");
  t->SetParent(parent, false);
  Transform* local = NewTransform("local");
  local->SetLocalRotation(Quaternion::Euler(0, 350, 0));
  t->SetRotation(Quaternion::Euler(0, 350, 0));
  // World 350 to 10 is 20 degrees forward, passing 0 at the halfway point. The turned parent shows
  // that the angles are world ones. Locally, 350 to -90, the same as 270, is 80 degrees back,
  // passing 310.
  Tweens::Rotate(t, Vector3(0, 10, 0), 1.0f)->SetEase(Ease::Linear);
  Tweens::LocalRotate(local, Vector3(0, -90, 0), 1.0f)->SetEase(Ease::Linear);
  Frames(4);
  // Compared through DeltaAngle because an angle at the wrap may read as just above 0 or just
  // below 360.
  EXPECT_NEAR(Mathf::DeltaAngle(t->eulerAngles().y, 0.0f), 0.0f, 1e-3f) << "through 0, not through 180";
  EXPECT_NEAR(Mathf::DeltaAngle(local->localEulerAngles().y, 310.0f), 0.0f, 1e-3f);
  Frames(4);
  EXPECT_TRUE(Approximately(t->rotation(), Quaternion::Euler(0, 10, 0)));
  EXPECT_TRUE(Approximately(local->localRotation(), Quaternion::Euler(0, -90, 0)));
}

TEST_F(TweenTest, GenericToDrivesAnyValueAndItsTargetKillsIt) {
  Color tint = Color::white();
  Vector2 offset{};
  GameObject* owner = GameObject::Create("owner");
  // The last argument is the target that Kill looks for. The offset tween below has none, so
  // killing by owner freezes the tint halfway and lets the offset run to its end.
  Tweens::To([&] { return tint; }, [&](const Color& c) { tint = c; }, Color::clear(), 1.0f, owner)
      ->SetEase(Ease::Linear);
  Tweens::To([&] { return offset; }, [&](const Vector2& v) { offset = v; }, Vector2(4, 2), 1.0f)->SetEase(Ease::Linear);
  Frames(4);
  EXPECT_TRUE(Approximately(tint, Color(0.5f, 0.5f, 0.5f, 0.5f)));
  EXPECT_TRUE(Approximately(offset, Vector2(2, 1)));
  EXPECT_EQ(Tweens::Kill(owner), 1);
  Frames(4);
  EXPECT_TRUE(Approximately(tint, Color(0.5f, 0.5f, 0.5f, 0.5f)));
  EXPECT_EQ(offset, Vector2(4, 2));
}
