/*
 * Three-component float vector for positions, directions and scales, and the type that quaternions
 * rotate. Simple arithmetic is inline and mostly constexpr, while spherical interpolation, smooth
 * damping and stream output are only declared here. Angle supplies the size of SignedAngle and
 * Cross its sign, and ProjectOnPlane is what remains after Project. The header also completes the
 * Vector2 conversion, so code that turns a Vector3 into a Vector2 has to include it.
 */
#pragma once
#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"

#include <iosfwd>

namespace engine {

// Left-handed: +x right, +y up, +z forward.
struct Vector3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  constexpr Vector3(float x_, float y_) : x(x_), y(y_), z(0.0f) {}
  // Explicit, so a 2D vector never becomes a 3D one without the caller asking for it; z is 0
  // unless given.
  explicit constexpr Vector3(const Vector2& v, float z_ = 0.0f) : x(v.x), y(v.y), z(z_) {}

  static constexpr Vector3 zero() { return {0.0f, 0.0f, 0.0f}; }
  static constexpr Vector3 one() { return {1.0f, 1.0f, 1.0f}; }
  static constexpr Vector3 up() { return {0.0f, 1.0f, 0.0f}; }
  static constexpr Vector3 down() { return {0.0f, -1.0f, 0.0f}; }
  static constexpr Vector3 left() { return {-1.0f, 0.0f, 0.0f}; }
  static constexpr Vector3 right() { return {1.0f, 0.0f, 0.0f}; }
  static constexpr Vector3 forward() { return {0.0f, 0.0f, 1.0f}; }
  static constexpr Vector3 back() { return {0.0f, 0.0f, -1.0f}; }

  // Indices 0 and 1 select x and y; anything else, not just 2, selects z.
  constexpr float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
  constexpr float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

  // clang-format off
  constexpr void Set(float x_, float y_, float z_) { x = x_; y = y_; z = z_; }
  // clang-format on

  constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
  float magnitude() const { return Mathf::Sqrt(sqrMagnitude()); }
  // Zero for vectors too short to give a meaningful direction.
  Vector3 normalized() const {
    float m = magnitude();
    // The threshold also keeps the division away from zero. Callers that need a real direction
    // have to handle the zero result themselves.
    return m > 1e-5f ? Vector3(x / m, y / m, z / m) : zero();
  }
  void Normalize() { *this = normalized(); }

  // clang-format off
  constexpr Vector3& operator+=(const Vector3& o) { x += o.x; y += o.y; z += o.z; return *this; }
  constexpr Vector3& operator-=(const Vector3& o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  constexpr Vector3& operator*=(const Vector3& o) { x *= o.x; y *= o.y; z *= o.z; return *this; }
  constexpr Vector3& operator/=(const Vector3& o) { x /= o.x; y /= o.y; z /= o.z; return *this; }
  constexpr Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
  constexpr Vector3& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }
  // clang-format on

  friend constexpr Vector3 operator+(Vector3 a, const Vector3& b) { return a += b; }
  friend constexpr Vector3 operator-(Vector3 a, const Vector3& b) { return a -= b; }
  friend constexpr Vector3 operator-(const Vector3& a) { return {-a.x, -a.y, -a.z}; }
  friend constexpr Vector3 operator*(Vector3 a, float s) { return a *= s; }
  friend constexpr Vector3 operator*(float s, Vector3 a) { return a *= s; }
  friend constexpr Vector3 operator/(Vector3 a, float s) { return a /= s; }
  // Exact; use Approximately() for tolerant comparisons.
  friend constexpr bool operator==(const Vector3& a, const Vector3& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
  }
  friend constexpr bool operator!=(const Vector3& a, const Vector3& b) { return !(a == b); }

  static constexpr float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  static constexpr Vector3 Cross(const Vector3& a, const Vector3& b) {
    // The operand order decides the sign: up x forward gives (1 * 1 - 0 * 0, 0, 0), which is
    // right, and swapping them gives left.
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static float Distance(const Vector3& a, const Vector3& b) { return (a - b).magnitude(); }
  static Vector3 Normalize(const Vector3& v) { return v.normalized(); }
  static constexpr Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
  }
  static constexpr Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
  }
  static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
    Vector3 d = target - current;
    float sq = d.sqrMagnitude();
    // Comparing squares postpones the root until a partial step is needed. Landing on target
    // exactly, rather than on a computed point, lets callers test for arrival with ==.
    if (sq == 0.0f || (maxDistanceDelta >= 0.0f && sq <= maxDistanceDelta * maxDistanceDelta)) return target;
    // From (1, 0, 0) to (1, 0, 10) with a delta of 4, d has length 10 and the result is (1, 0, 4).
    return current + d / Mathf::Sqrt(sq) * maxDistanceDelta;
  }
  // There is no two-operand * for a pair of Vector3 values, so this is the way to multiply
  // component by component without changing either one.
  static constexpr Vector3 Scale(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static constexpr Vector3 Min(const Vector3& a, const Vector3& b) {
    return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
  }
  static constexpr Vector3 Max(const Vector3& a, const Vector3& b) {
    return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
  }
  // Unsigned angle in degrees, 0 if either vector is zero.
  static float Angle(const Vector3& from, const Vector3& to) {
    float denom = Mathf::Sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    // The limit applies to the product of the two lengths, so two very short vectors can also give
    // 0 even though neither is exactly zero.
    if (denom < 1e-15f) return 0.0f;
    return Mathf::Acos(Mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f)) * Mathf::Rad2Deg;
  }
  // Angle from 'from' to 'to', positive when AngleAxis(angle, axis) turns one towards
  // the other (a positive yaw about +y turns +z towards +x).
  static float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    // Only the sign of the dot product is used, so axis need not be normalised. The size is the
    // full angle between the vectors, not the angle between their projections onto the plane
    // across axis.
    float sign = Mathf::Sign(Dot(axis, Cross(from, to)));
    return Angle(from, to) * sign;
  }
  static Vector3 ClampMagnitude(const Vector3& v, float maxLength) {
    float sq = v.sqrMagnitude();
    // Only vectors that are too long are rescaled; shorter ones, including zero, come back
    // unchanged. (0, 3, 4) limited to 2 becomes (0, 1.2, 1.6).
    if (sq > maxLength * maxLength) return v / Mathf::Sqrt(sq) * maxLength;
    return v;
  }
  static Vector3 Project(const Vector3& v, const Vector3& onNormal) {
    float sq = onNormal.sqrMagnitude();
    // A near-zero onNormal has no usable direction, and dividing by its squared length would blow
    // up.
    if (sq < Mathf::Epsilon) return zero();
    // Dividing by the squared length means onNormal need not be a unit vector: (2, 3, 0) onto (0,
    // 2, 0) gives 6 / 4 = 1.5, hence (0, 3, 0).
    return onNormal * (Dot(v, onNormal) / sq);
  }
  // With a near-zero planeNormal the projection is zero, so v is returned unchanged.
  static Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) { return v - Project(v, planeNormal); }
  static constexpr Vector3 Reflect(const Vector3& direction, const Vector3& normal) {
    // Unlike Project, this does not divide by the squared length, so normal must already be a unit
    // vector.
    return direction - 2.0f * Dot(direction, normal) * normal;
  }
  // Spherical interpolation of direction and linear of length.
  static Vector3 SlerpUnclamped(const Vector3& a, const Vector3& b, float t);
  // Clamping t keeps the result between a and b; use SlerpUnclamped to go beyond either end.
  static Vector3 Slerp(const Vector3& a, const Vector3& b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }
  // Component-wise Mathf::SmoothDamp with the speed limit applied to the whole vector.
  static Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime,
                            float deltaTime, float maxSpeed = Mathf::Infinity);
};

// Defined here because reading v.x and v.y needs the complete Vector3. A constexpr function is
// implicitly inline, so including this header in several sources is fine.
constexpr Vector2::Vector2(const Vector3& v) : x(v.x), y(v.y) {}

// Component-wise within eps; for tests and tolerant game checks.
constexpr bool Approximately(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
  // The bound is inclusive and applies to each axis separately, so the distance between two
  // matching points can exceed eps. A NaN component makes the result false.
  return Mathf::Abs(a.x - b.x) <= eps && Mathf::Abs(a.y - b.y) <= eps && Mathf::Abs(a.z - b.z) <= eps;
}

std::ostream& operator<<(std::ostream& os, const Vector3& v);

}  // namespace engine
