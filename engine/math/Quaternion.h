#pragma once
// Unit quaternions for rotations. q * v rotates v; q1 * q2 applies q2 first.
// Euler angles are degrees applied about z, then x, then y (q = qy * qx * qz),
// and read back in [0, 360) per axis.
#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"

#include <iosfwd>

namespace engine {

struct Quaternion {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 1.0f;  // default-constructed rotations are the identity

  constexpr Quaternion() = default;
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

  static constexpr Quaternion identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

  constexpr float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
  constexpr float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }

  constexpr void Set(float x_, float y_, float z_, float w_) {
    x = x_;
    y = y_;
    z = z_;
    w = w_;
  }

  static Quaternion Euler(float xDeg, float yDeg, float zDeg);
  static Quaternion Euler(const Vector3& e) { return Euler(e.x, e.y, e.z); }
  // Rotation by angleDeg about axis (normalised here; a zero axis gives the identity).
  static Quaternion AngleAxis(float angleDeg, const Vector3& axis);
  // Rotation whose +z is forward and whose +y is as close to up as possible.
  // A zero forward gives the identity; forward parallel to up picks another up.
  static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3::up());
  // Shortest rotation turning direction 'from' onto direction 'to'.
  static Quaternion FromToRotation(const Vector3& from, const Vector3& to);
  static Quaternion Inverse(const Quaternion& q);
  static constexpr float Dot(const Quaternion& a, const Quaternion& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }
  // Angle in degrees between two rotations, in [0, 180].
  static float Angle(const Quaternion& a, const Quaternion& b);
  // Interpolations take the shortest way round; t is clamped except in SlerpUnclamped.
  static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
  static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
  static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
  static Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
  // Steps from towards to by at most maxDegreesDelta without overshooting.
  static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta);
  static Quaternion Normalize(const Quaternion& q) { return q.normalized(); }

  Vector3 eulerAngles() const;
  void SetEulerAngles(const Vector3& e) { *this = Euler(e); }
  // Unit length; a degenerate quaternion becomes the identity.
  Quaternion normalized() const;
  void Normalize() { *this = normalized(); }
  // Angle in degrees [0, 360] and unit axis; the identity gives 0 about +x.
  void ToAngleAxis(float& angleDeg, Vector3& axis) const;

  friend constexpr Quaternion operator*(const Quaternion& a, const Quaternion& b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
  }
  friend constexpr Vector3 operator*(const Quaternion& q, const Vector3& v) {
    // v + 2w(u x v) + 2 u x (u x v), with u the vector part.
    const Vector3 u(q.x, q.y, q.z);
    const Vector3 t = 2.0f * Vector3::Cross(u, v);
    return v + q.w * t + Vector3::Cross(u, t);
  }
  Quaternion& operator*=(const Quaternion& o) { return *this = *this * o; }
  // Exact; use Approximately() for "same rotation".
  friend constexpr bool operator==(const Quaternion& a, const Quaternion& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
  }
  friend constexpr bool operator!=(const Quaternion& a, const Quaternion& b) { return !(a == b); }
};

// Same rotation (q and -q included): 1 - |dot| within eps.
constexpr bool Approximately(const Quaternion& a, const Quaternion& b, float eps = 1e-6f) {
  const float an = Quaternion::Dot(a, a), bn = Quaternion::Dot(b, b);
  const float d = Quaternion::Dot(a, b);
  // Compares dot^2 against the norms so the inputs need not be normalised.
  return an > 0.0f && bn > 0.0f && 1.0f - (d * d) / (an * bn) <= 2.0f * eps;
}

std::ostream& operator<<(std::ostream& os, const Quaternion& q);

}  // namespace engine
