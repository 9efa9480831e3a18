/*
 * Checks the matrix conventions the engine relies on: operands apply from right to left, the
 * camera looks along +z, and clip-space depth runs from -1 to 1. Results are compared with the
 * same transform built another way, with points worked out by hand, or with an inverse that should
 * cancel it. Exact equality is kept for results that need no rounding allowance.
 */
#include <gtest/gtest.h>

#include "engine/math/Matrix4x4.h"

using namespace engine;

namespace {

TEST(Matrix, TrsAppliesScaleThenRotationThenTranslation) {
  // Uneven scale with one negative axis makes a wrong order of scale and rotation show up in the
  // result.
  const Vector3 pos(1, 2, 3), scale(2, 0.5f, -1);
  const Quaternion rot = Quaternion::Euler(20, -70, 35);
  const Matrix4x4 m = Matrix4x4::TRS(pos, rot, scale);
  const Vector3 p(0.3f, -4, 2);
  EXPECT_TRUE(Approximately(m.MultiplyPoint3x4(p), pos + rot * Vector3::Scale(scale, p)));
  // A direction gets scale and rotation but no translation, hence no pos on the right-hand side.
  EXPECT_TRUE(Approximately(m.MultiplyVector(p), rot * Vector3::Scale(scale, p)));
  EXPECT_EQ(m.GetPosition(), pos);
  const Matrix4x4 composed = Matrix4x4::Translate(pos) * Matrix4x4::Rotate(rot) * Matrix4x4::Scale(scale);
  EXPECT_TRUE(Approximately(m, composed)) << m << "\nvs\n" << composed;
}

TEST(Matrix, InverseUndoesTrsAndProjections) {
  const Matrix4x4 trs = Matrix4x4::TRS({5, -2, 7}, Quaternion::Euler(10, 200, -40), {3, 1, 0.25f});
  const Matrix4x4 inv = trs.inverse();
  EXPECT_TRUE(Approximately(trs * inv, Matrix4x4::identity()));
  EXPECT_TRUE(Approximately(inv * trs, Matrix4x4::identity()));
  const Vector3 p(1, 2, 3);
  EXPECT_TRUE(Approximately(inv.MultiplyPoint3x4(trs.MultiplyPoint3x4(p)), p));

  // A full projective matrix, as screen-to-world picking uses it.
  const Matrix4x4 viewProj =
      Matrix4x4::Perspective(60, 0.5625f, 0.3f, 100) * Matrix4x4::LookAtView({0, 6, -8}, {0, 0, 4}, Vector3::up());
  EXPECT_TRUE(Approximately(viewProj * viewProj.inverse(), Matrix4x4::identity()));
  // MultiplyPoint divides by w, which a projection needs and MultiplyPoint3x4 would leave out.
  // Going through the divide twice costs precision, so the tolerance is wider.
  EXPECT_TRUE(Approximately(viewProj.inverse().MultiplyPoint(viewProj.MultiplyPoint(p)), p, 1e-3f));

  // A zero scale on y flattens space and cannot be undone; the zero matrix is the result callers
  // can test for.
  EXPECT_EQ(Matrix4x4::Scale({1, 0, 1}).inverse(), Matrix4x4::zero());  // singular
  EXPECT_EQ(trs.transpose().transpose(), trs);
  EXPECT_EQ(trs.transpose()(0, 3), trs(3, 0));
}

TEST(Matrix, ProductAppliesRightOperandFirst) {
  const Matrix4x4 t = Matrix4x4::Translate({10, 0, 0});
  const Matrix4x4 s = Matrix4x4::Scale({2, 2, 2});
  // Scaling first gives 1 * 2 + 10 = 12 on x. In the reverse order the translation is scaled too:
  // (1 + 10) * 2 = 22.
  EXPECT_EQ((t * s).MultiplyPoint3x4({1, 1, 1}), Vector3(12, 2, 2));
  EXPECT_EQ((s * t).MultiplyPoint3x4({1, 1, 1}), Vector3(22, 2, 2));
  EXPECT_EQ(t * Vector4(1, 1, 1, 0), Vector4(1, 1, 1, 0));  // directions ignore translation
}

TEST(Matrix, PerspectiveMapsNearFarAndFrustumEdges) {
  const float n = 0.3f, f = 100, fov = 60, aspect = 0.5f;
  const Matrix4x4 p = Matrix4x4::Perspective(fov, aspect, n, f);
  EXPECT_NEAR(p.MultiplyPoint({0, 0, n}).z, -1.0f, 1e-5f);
  EXPECT_NEAR(p.MultiplyPoint({0, 0, f}).z, 1.0f, 1e-4f);
  const Vector3 ahead = p.MultiplyPoint({0, 0, 5});
  EXPECT_NEAR(ahead.x, 0.0f, 1e-6f);
  EXPECT_NEAR(ahead.y, 0.0f, 1e-6f);
  EXPECT_GT(ahead.z, -1.0f);
  EXPECT_LT(ahead.z, 1.0f);
  // The frustum's top edge lands on y = 1 and its right edge on x = 1; +x stays right.
  const float z = 7, halfH = z * std::tan(fov * 0.5f * Mathf::Deg2Rad);
  // At depth 7 with a 60 degree field of view, half the height is 7 * tan(30°), about 4.04. Aspect
  // is width over height, so half the width is about 2.02.
  EXPECT_NEAR(p.MultiplyPoint({0, halfH, z}).y, 1.0f, 1e-5f);
  EXPECT_NEAR(p.MultiplyPoint({halfH * aspect, 0, z}).x, 1.0f, 1e-5f);
  // Behind the camera w goes negative, so clipping rejects it.
  EXPECT_LT((p * Vector4(0, 0, -1, 1)).w, 0.0f);
}

TEST(Matrix, OrthoMapsBoxToUnitCube) {
  const Matrix4x4 o = Matrix4x4::Ortho(-4, 4, -8, 8, 0.1f, 50);
  EXPECT_TRUE(Approximately(o.MultiplyPoint({-4, -8, 0.1f}), {-1, -1, -1}));
  EXPECT_TRUE(Approximately(o.MultiplyPoint({4, 8, 50}), {1, 1, 1}));
  // The depth 25.05 is midway between 0.1 and 50. It lands on 0 because an orthographic depth is
  // linear, unlike the perspective one.
  EXPECT_TRUE(Approximately(o.MultiplyPoint({0, 0, 25.05f}), {0, 0, 0}));
}

TEST(Matrix, LookAtViewIsInverseCameraPose) {
  const Vector3 eye(3, 5, -10), target(0, 1, 4);
  const Matrix4x4 view = Matrix4x4::LookAtView(eye, target, Vector3::up());
  // A unit scale keeps the pose rigid, so its inverse is the view matrix.
  const Matrix4x4 pose = Matrix4x4::TRS(eye, Quaternion::LookRotation(target - eye, Vector3::up()), Vector3::one());
  EXPECT_TRUE(Approximately(view, pose.inverse()));
  // The target sits straight ahead in view space.
  EXPECT_TRUE(Approximately(view.MultiplyPoint3x4(target), {0, 0, Vector3::Distance(eye, target)}));
  // Column accessors agree with the storage order.
  EXPECT_EQ(view.GetColumn(3), Vector4(view.m[12], view.m[13], view.m[14], view.m[15]));
}

}  // namespace
