/*
 * Two-component float vector with component-wise arithmetic, length, angle and interpolation
 * helpers, used as a plain value type. The two-operand operators run through the compound
 * assignments, and the length helpers through sqrMagnitude, so a change to one of those reaches
 * its dependents. Lerp differs from LerpUnclamped only in clamping t. Division is unchecked and
 * follows float rules, giving infinities or NaN for a zero divisor.
 */
#pragma once
#include "engine/math/Mathf.h"

#include <iosfwd>

namespace engine {

struct Vector3;

struct Vector2 {
  float x = 0.0f;
  float y = 0.0f;

  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
  // Drops z; defined in Vector3.h.
  explicit constexpr Vector2(const Vector3& v);

  static constexpr Vector2 zero() { return {0.0f, 0.0f}; }
  static constexpr Vector2 one() { return {1.0f, 1.0f}; }
  static constexpr Vector2 up() { return {0.0f, 1.0f}; }
  static constexpr Vector2 down() { return {0.0f, -1.0f}; }
  static constexpr Vector2 left() { return {-1.0f, 0.0f}; }
  static constexpr Vector2 right() { return {1.0f, 0.0f}; }

  // There is no range check: 0 selects x and any other index selects y.
  constexpr float& operator[](int i) { return i == 0 ? x : y; }
  constexpr float operator[](int i) const { return i == 0 ? x : y; }

  // clang-format off
  constexpr void Set(float x_, float y_) { x = x_; y = y_; }
  // clang-format on

  constexpr float sqrMagnitude() const { return x * x + y * y; }
  float magnitude() const { return Mathf::Sqrt(sqrMagnitude()); }
  // Zero for vectors too short to give a meaningful direction.
  Vector2 normalized() const {
    float m = magnitude();
    return m > 1e-5f ? Vector2(x / m, y / m) : zero();
  }
  void Normalize() { *this = normalized(); }

  // clang-format off
  constexpr Vector2& operator+=(const Vector2& o) { x += o.x; y += o.y; return *this; }
  constexpr Vector2& operator-=(const Vector2& o) { x -= o.x; y -= o.y; return *this; }
  constexpr Vector2& operator*=(const Vector2& o) { x *= o.x; y *= o.y; return *this; }
  constexpr Vector2& operator/=(const Vector2& o) { x /= o.x; y /= o.y; return *this; }
  constexpr Vector2& operator*=(float s) { x *= s; y *= s; return *this; }
  constexpr Vector2& operator/=(float s) { x /= s; y /= s; return *this; }
  // clang-format on

  friend constexpr Vector2 operator+(Vector2 a, const Vector2& b) { return a += b; }
  // The left operand is taken by value, so the compound assignment changes a copy and the caller's
  // vector is untouched.
  friend constexpr Vector2 operator-(Vector2 a, const Vector2& b) { return a -= b; }
  friend constexpr Vector2 operator*(Vector2 a, const Vector2& b) { return a *= b; }
  friend constexpr Vector2 operator/(Vector2 a, const Vector2& b) { return a /= b; }
  friend constexpr Vector2 operator-(const Vector2& a) { return {-a.x, -a.y}; }
  friend constexpr Vector2 operator*(Vector2 a, float s) { return a *= s; }
  friend constexpr Vector2 operator*(float s, Vector2 a) { return a *= s; }
  friend constexpr Vector2 operator/(Vector2 a, float s) { return a /= s; }
  // Exact; use Approximately() for tolerant comparisons.
  friend constexpr bool operator==(const Vector2& a, const Vector2& b) { return a.x == b.x && a.y == b.y; }
  friend constexpr bool operator!=(const Vector2& a, const Vector2& b) { return !(a == b); }

  static constexpr float Dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
  static float Distance(const Vector2& a, const Vector2& b) { return (a - b).magnitude(); }
  static constexpr Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t) {
    // A t outside [0, 1] extrapolates along the line: from 2 to 6, t = 1.5 gives 2 + 4 * 1.5 = 8.
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
  }
  static constexpr Vector2 Lerp(const Vector2& a, const Vector2& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
  }
  static Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta) {
    Vector2 d = target - current;
    float sq = d.sqrMagnitude();
    // A zero distance must return here because the step below divides by the length. The sign test
    // stops a negative delta, whose square is positive, from snapping to the target.
    if (sq == 0.0f || (maxDistanceDelta >= 0.0f && sq <= maxDistanceDelta * maxDistanceDelta)) return target;
    // From (0, 0) to (3, 4) with a delta of 2, the length is 5 and the result is (1.2, 1.6). A
    // negative delta moves directly away from the target.
    return current + d / Mathf::Sqrt(sq) * maxDistanceDelta;
  }
  static constexpr Vector2 Scale(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }
  static constexpr Vector2 Min(const Vector2& a, const Vector2& b) {
    return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)};
  }
  static constexpr Vector2 Max(const Vector2& a, const Vector2& b) {
    return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)};
  }
  // Unsigned angle in degrees, 0 if either vector is zero.
  static float Angle(const Vector2& from, const Vector2& to) {
    float denom = Mathf::Sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denom < 1e-15f) return 0.0f;
    // Rounding can push the quotient just past 1 for parallel vectors, which is outside the domain
    // of acos, hence the clamp.
    return Mathf::Acos(Mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f)) * Mathf::Rad2Deg;
  }
  // Positive when turning counter-clockwise from 'from' to 'to'.
  static float SignedAngle(const Vector2& from, const Vector2& to) {
    // This is the 2D cross product: from (1, 0) to (0, 1) it is 1 * 1 - 0 * 0 = 1, so the result
    // is +90.
    float sign = Mathf::Sign(from.x * to.y - from.y * to.x);
    return Angle(from, to) * sign;
  }
  // Rotated 90 degrees counter-clockwise.
  static constexpr Vector2 Perpendicular(const Vector2& v) { return {-v.y, v.x}; }
  static Vector2 ClampMagnitude(const Vector2& v, float maxLength) {
    float sq = v.sqrMagnitude();
    // v cannot be zero here, since its squared length exceeds a square, so the division is
    // defined.
    if (sq > maxLength * maxLength) return v / Mathf::Sqrt(sq) * maxLength;
    return v;
  }
  static Vector2 Reflect(const Vector2& direction, const Vector2& normal) {
    // normal must have unit length for a true mirror image. Direction (1, -1) with normal (0, 1)
    // has dot -1 and reflects to (1, 1).
    return direction - 2.0f * Dot(direction, normal) * normal;
  }
};

// Component-wise within eps; for tests and tolerant game checks.
constexpr bool Approximately(const Vector2& a, const Vector2& b, float eps = 1e-4f) {
  return Mathf::Abs(a.x - b.x) <= eps && Mathf::Abs(a.y - b.y) <= eps;
}

std::ostream& operator<<(std::ostream& os, const Vector2& v);

}  // namespace engine
