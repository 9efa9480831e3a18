/*
 * Four-component float vector that treats w exactly like the other three: it counts in lengths,
 * dot products, angles and interpolation. No perspective divide or other special meaning is
 * attached to it, so callers that want only the spatial part take xyz() first. The methods mirror
 * those of Vector3, with comparisons and steps built on sqrMagnitude and the clamped Lerp built on
 * LerpUnclamped.
 */
#pragma once
#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"

#include <iosfwd>

namespace engine {

struct Vector4 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  // Defaults to 0 like the rest, unlike Quaternion, whose default w is 1.
  float w = 0.0f;

  constexpr Vector4() = default;
  constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  // w has no default here, so extending a Vector3 always forces the caller to choose it.
  constexpr Vector4(const Vector3& v, float w_) : x(v.x), y(v.y), z(v.z), w(w_) {}

  static constexpr Vector4 zero() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
  static constexpr Vector4 one() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
  static constexpr Vector4 up() { return {0.0f, 1.0f, 0.0f, 0.0f}; }
  static constexpr Vector4 down() { return {0.0f, -1.0f, 0.0f, 0.0f}; }
  static constexpr Vector4 left() { return {-1.0f, 0.0f, 0.0f, 0.0f}; }
  static constexpr Vector4 right() { return {1.0f, 0.0f, 0.0f, 0.0f}; }

  // Drops w without dividing by it: (2, 4, 6, 2) yields (2, 4, 6), not (1, 2, 3).
  constexpr Vector3 xyz() const { return {x, y, z}; }

  // Any index other than 0, 1 or 2 selects w, without a range check.
  constexpr float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
  constexpr float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }

  // clang-format off
  constexpr void Set(float x_, float y_, float z_, float w_) { x = x_; y = y_; z = z_; w = w_; }
  // clang-format on

  constexpr float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
  float magnitude() const { return Mathf::Sqrt(sqrMagnitude()); }
  Vector4 normalized() const {
    float m = magnitude();
    // Vectors of length 1e-5 or less become zero instead of being divided by a tiny number. (1, 1,
    // 1, 1) has length 2 and becomes 0.5 in every component.
    return m > 1e-5f ? Vector4(x / m, y / m, z / m, w / m) : zero();
  }
  void Normalize() { *this = normalized(); }

  // clang-format off
  constexpr Vector4& operator+=(const Vector4& o) { x += o.x; y += o.y; z += o.z; w += o.w; return *this; }
  constexpr Vector4& operator-=(const Vector4& o) { x -= o.x; y -= o.y; z -= o.z; w -= o.w; return *this; }
  constexpr Vector4& operator*=(const Vector4& o) { x *= o.x; y *= o.y; z *= o.z; w *= o.w; return *this; }
  // A zero component in o gives an infinity or NaN in that component only.
  constexpr Vector4& operator/=(const Vector4& o) { x /= o.x; y /= o.y; z /= o.z; w /= o.w; return *this; }
  constexpr Vector4& operator*=(float s) { x *= s; y *= s; z *= s; w *= s; return *this; }
  constexpr Vector4& operator/=(float s) { x /= s; y /= s; z /= s; w /= s; return *this; }
  // clang-format on

  friend constexpr Vector4 operator+(Vector4 a, const Vector4& b) { return a += b; }
  friend constexpr Vector4 operator-(Vector4 a, const Vector4& b) { return a -= b; }
  friend constexpr Vector4 operator-(const Vector4& a) { return {-a.x, -a.y, -a.z, -a.w}; }
  friend constexpr Vector4 operator*(Vector4 a, float s) { return a *= s; }
  friend constexpr Vector4 operator*(float s, Vector4 a) { return a *= s; }
  friend constexpr Vector4 operator/(Vector4 a, float s) { return a /= s; }
  // Exact comparison, so results that differ by rounding are unequal; use Approximately() when a
  // tolerance is wanted.
  friend constexpr bool operator==(const Vector4& a, const Vector4& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
  }
  friend constexpr bool operator!=(const Vector4& a, const Vector4& b) { return !(a == b); }

  static constexpr float Dot(const Vector4& a, const Vector4& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }
  static float Distance(const Vector4& a, const Vector4& b) { return (a - b).magnitude(); }
  static constexpr Vector4 LerpUnclamped(const Vector4& a, const Vector4& b, float t) {
    // Written as a plus a scaled difference, which returns a exactly at t = 0 for finite inputs,
    // while t = 1 can miss b by rounding.
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
  }
  static constexpr Vector4 Lerp(const Vector4& a, const Vector4& b, float t) {
    // Clamping means t = 1.5 returns the same result as t = 1.
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
  }
  static Vector4 MoveTowards(const Vector4& current, const Vector4& target, float maxDistanceDelta) {
    Vector4 d = target - current;
    float sq = d.sqrMagnitude();
    // The first test avoids a division by zero below. The second snaps to target when it is within
    // reach, and ignores negative deltas because squaring would hide their sign.
    if (sq == 0.0f || (maxDistanceDelta >= 0.0f && sq <= maxDistanceDelta * maxDistanceDelta)) return target;
    // From zero to (2, 2, 2, 2) with a delta of 1, the length is 4 and each component becomes 2 /
    // 4 * 1 = 0.5.
    return current + d / Mathf::Sqrt(sq) * maxDistanceDelta;
  }
  static constexpr Vector4 Scale(const Vector4& a, const Vector4& b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
  }
  static constexpr Vector4 Min(const Vector4& a, const Vector4& b) {
    return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z), Mathf::Min(a.w, b.w)};
  }
  static constexpr Vector4 Max(const Vector4& a, const Vector4& b) {
    return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z), Mathf::Max(a.w, b.w)};
  }
  static float Angle(const Vector4& from, const Vector4& to) {
    float denom = Mathf::Sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    // Returns 0 when either vector is zero, where the quotient below would be 0 / 0.
    if (denom < 1e-15f) return 0.0f;
    // The clamp absorbs rounding that would take the cosine outside [-1, 1]. The result is
    // unsigned, in degrees from 0 to 180.
    return Mathf::Acos(Mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f)) * Mathf::Rad2Deg;
  }
  static Vector4 ClampMagnitude(const Vector4& v, float maxLength) {
    float sq = v.sqrMagnitude();
    // w shrinks along with the rest, so limiting a vector with a large w also shortens its xyz
    // part.
    if (sq > maxLength * maxLength) return v / Mathf::Sqrt(sq) * maxLength;
    return v;
  }
};

constexpr bool Approximately(const Vector4& a, const Vector4& b, float eps = 1e-4f) {
  // Each component must be within eps, bound included; any NaN makes this false.
  return Mathf::Abs(a.x - b.x) <= eps && Mathf::Abs(a.y - b.y) <= eps && Mathf::Abs(a.z - b.z) <= eps &&
         Mathf::Abs(a.w - b.w) <= eps;
}

std::ostream& operator<<(std::ostream& os, const Vector4& v);

}  // namespace engine
