/*
 * Builds the engine's transform, projection and view matrices, and inverts and applies them. The
 * determinant and the inverse share one set of 2x2 minors, computed in double and narrowed to
 * float only at the end. Perspective leaves the depth in w, and MultiplyPoint does the division
 * that turns its result into normalised coordinates; Ortho and TRS keep w at 1.
 */
#include "engine/math/Matrix4x4.h"

#include <cmath>

namespace engine {

Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const {
  const Vector4 r = *this * Vector4(p, 1.0f);
  // A point with w = 0, such as one in the camera's own plane under Perspective, gives the zero
  // vector instead of infinities.
  const float invW = r.w != 0.0f ? 1.0f / r.w : 0.0f;
  return {r.x * invW, r.y * invW, r.z * invW};
}

namespace {

// 2x2 minors of the top two and bottom two rows (Laplace expansion), in double
// so that inverting a projection chain stays accurate.
struct Minors {
  // s comes from rows 0 and 1, c from rows 2 and 3; indices 0 to 5 stand for the column pairs 01,
  // 02, 03, 12, 13, 23.
  double s[6];
  double c[6];
  double det;
};

Minors ComputeMinors(const Matrix4x4& m) {
  // Widens before multiplying, so the products themselves are in double.
  auto a = [&](int r, int c) { return double(m(r, c)); };
  Minors k{};
  k.s[0] = a(0, 0) * a(1, 1) - a(1, 0) * a(0, 1);
  k.s[1] = a(0, 0) * a(1, 2) - a(1, 0) * a(0, 2);
  k.s[2] = a(0, 0) * a(1, 3) - a(1, 0) * a(0, 3);
  k.s[3] = a(0, 1) * a(1, 2) - a(1, 1) * a(0, 2);
  k.s[4] = a(0, 1) * a(1, 3) - a(1, 1) * a(0, 3);
  k.s[5] = a(0, 2) * a(1, 3) - a(1, 2) * a(0, 3);
  k.c[0] = a(2, 0) * a(3, 1) - a(3, 0) * a(2, 1);
  k.c[1] = a(2, 0) * a(3, 2) - a(3, 0) * a(2, 2);
  k.c[2] = a(2, 0) * a(3, 3) - a(3, 0) * a(2, 3);
  k.c[3] = a(2, 1) * a(3, 2) - a(3, 1) * a(2, 2);
  k.c[4] = a(2, 1) * a(3, 3) - a(3, 1) * a(2, 3);
  k.c[5] = a(2, 2) * a(3, 3) - a(3, 2) * a(2, 3);
  // Each s meets the c of the two columns it leaves out, s[0] (01) with c[5] (23). For the
  // identity only that product is nonzero, giving 1.
  k.det = k.s[0] * k.c[5] - k.s[1] * k.c[4] + k.s[2] * k.c[3] + k.s[3] * k.c[2] - k.s[4] * k.c[1] + k.s[5] * k.c[0];
  return k;
}

}  // namespace

float Matrix4x4::determinant() const { return static_cast<float>(ComputeMinors(*this).det); }

Matrix4x4 Matrix4x4::inverse() const {
  const Minors k = ComputeMinors(*this);
  // Only an exact zero or a non-finite determinant is refused; a nearly singular matrix is still
  // inverted and can give huge values.
  if (k.det == 0.0 || !std::isfinite(k.det)) return zero();
  const double* s = k.s;
  const double* c = k.c;
  auto a = [&](int r, int col) { return double((*this)(r, col)); };
  // The adjugate, that is the cofactors already transposed. Its left two columns use c and its
  // right two use s; dividing by the determinant gives the inverse.
  const double b[4][4] = {
      {a(1, 1) * c[5] - a(1, 2) * c[4] + a(1, 3) * c[3], -a(0, 1) * c[5] + a(0, 2) * c[4] - a(0, 3) * c[3],
       a(3, 1) * s[5] - a(3, 2) * s[4] + a(3, 3) * s[3], -a(2, 1) * s[5] + a(2, 2) * s[4] - a(2, 3) * s[3]},
      {-a(1, 0) * c[5] + a(1, 2) * c[2] - a(1, 3) * c[1], a(0, 0) * c[5] - a(0, 2) * c[2] + a(0, 3) * c[1],
       -a(3, 0) * s[5] + a(3, 2) * s[2] - a(3, 3) * s[1], a(2, 0) * s[5] - a(2, 2) * s[2] + a(2, 3) * s[1]},
      {a(1, 0) * c[4] - a(1, 1) * c[2] + a(1, 3) * c[0], -a(0, 0) * c[4] + a(0, 1) * c[2] - a(0, 3) * c[0],
       a(3, 0) * s[4] - a(3, 1) * s[2] + a(3, 3) * s[0], -a(2, 0) * s[4] + a(2, 1) * s[2] - a(2, 3) * s[0]},
      {-a(1, 0) * c[3] + a(1, 1) * c[1] - a(1, 2) * c[0], a(0, 0) * c[3] - a(0, 1) * c[1] + a(0, 2) * c[0],
       -a(3, 0) * s[3] + a(3, 1) * s[1] - a(3, 2) * s[0], a(2, 0) * s[3] - a(2, 1) * s[1] + a(2, 2) * s[0]}};
  const double invDet = 1.0 / k.det;
  Matrix4x4 r;
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) r(row, col) = static_cast<float>(b[row][col] * invDet);
  return r;
}

Matrix4x4 Matrix4x4::TRS(const Vector3& pos, const Quaternion& rot, const Vector3& scale) {
  // An unnormalised quaternion would otherwise add a scale of its own to the matrix.
  const Quaternion q = rot.normalized();
  const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
  const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
  const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
  Matrix4x4 r;
  // Each column is a rotated axis times its scale, so scale applies first, then rotation, then
  // translation. A 90 degree turn about z has zz = wz = 0.5, which makes this column (0, 1, 0)
  // before scaling.
  r.SetColumn(0, Vector4(1.0f - 2.0f * (yy + zz), 2.0f * (xy + wz), 2.0f * (xz - wy), 0.0f) * scale.x);
  r.SetColumn(1, Vector4(2.0f * (xy - wz), 1.0f - 2.0f * (xx + zz), 2.0f * (yz + wx), 0.0f) * scale.y);
  r.SetColumn(2, Vector4(2.0f * (xz + wy), 2.0f * (yz - wx), 1.0f - 2.0f * (xx + yy), 0.0f) * scale.z);
  r.SetColumn(3, Vector4(pos, 1.0f));
  return r;
}

Matrix4x4 Matrix4x4::Perspective(float fovYDegrees, float aspect, float zNear, float zFar) {
  // Cotangent of half the vertical angle: 90 degrees gives 1.
  const float f = 1.0f / std::tan(fovYDegrees * Mathf::Deg2Rad * 0.5f);
  const float depth = zFar - zNear;
  Matrix4x4 r = zero();
  r(0, 0) = f / aspect;
  r(1, 1) = f;
  // View z maps to clip w directly (+z is ahead), and near/far to w * -1 / w * +1.
  r(2, 2) = (zFar + zNear) / depth;
  // With near 1 and far 3 the terms are 2 and -3: z = 1 gives -1 over w = 1, and z = 3 gives 3
  // over w = 3, so -1 and 1.
  r(2, 3) = -2.0f * zFar * zNear / depth;
  r(3, 2) = 1.0f;
  return r;
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
  Matrix4x4 r;
  r(0, 0) = 2.0f / (right - left);
  r(1, 1) = 2.0f / (top - bottom);
  r(2, 2) = 2.0f / (zFar - zNear);
  // Moves the centre of the range to 0: left 0 and right 800 give scale 0.0025 and offset -1, so
  // 800 lands on 1.
  r(0, 3) = -(right + left) / (right - left);
  r(1, 3) = -(top + bottom) / (top - bottom);
  r(2, 3) = -(zFar + zNear) / (zFar - zNear);
  return r;
}

Matrix4x4 Matrix4x4::LookAtView(const Vector3& eye, const Vector3& target, const Vector3& up) {
  // The camera's rotation is orthonormal, so its inverse is the transpose.
  const Quaternion q = Quaternion::LookRotation(target - eye, up);
  // The camera's right, up and forward in world space. If target equals eye, LookRotation gives
  // the identity and the view only translates.
  const Vector3 axes[3] = {q * Vector3::right(), q * Vector3::up(), q * Vector3::forward()};
  Matrix4x4 r;
  // Writing the axes as rows is the transpose; the last entry brings eye to the origin. For an eye
  // at z = -10 looking along +z it is 10, so the world origin lies 10 ahead.
  for (int row = 0; row < 3; ++row) r.SetRow(row, Vector4(axes[row], -Vector3::Dot(axes[row], eye)));
  return r;
}

bool Approximately(const Matrix4x4& a, const Matrix4x4& b, float eps) {
  // eps is absolute, so a large translation is held to the same tolerance as a rotation term.
  for (int i = 0; i < 16; ++i)
    if (Mathf::Abs(a.m[i] - b.m[i]) > eps) return false;
  return true;
}

}  // namespace engine
