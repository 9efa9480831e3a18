/*
 * Smooths floats and vectors towards a target frame by frame, and interpolates vectors along an
 * arc. Both smoothers use the same damping factor and update a velocity that the caller keeps and
 * passes back on the next call. The arc interpolation is stateless and treats direction and length
 * separately.
 */
#include "engine/math/Mathf.h"

#include "engine/math/Vector3.h"

namespace engine {

namespace {

// exp(-omega * dt) by its cubic Taylor-like fit: cheap and stable for any step.
float DampingFactor(float omega, float deltaTime) {
  const float x = omega * deltaTime;
  // For x = 1 this gives 1 / 2.715, about 0.368, close to exp(-1).
  return 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
}

}  // namespace

float Mathf::SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                        float maxSpeed) {
  if (deltaTime <= 0.0f) return current;
  smoothTime = Max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float damping = DampingFactor(omega, deltaTime);
  const float originalTarget = target;
  // Limiting the gap limits the speed: with maxSpeed 10 and smoothTime 0.5 the spring is pulled by
  // at most 5 units, however far the target is.
  const float maxChange = maxSpeed * smoothTime;
  const float change = Clamp(current - target, -maxChange, maxChange);
  target = current - change;
  const float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * damping;
  float output = target + (change + temp) * damping;
  // Never overshoot the real target.
  if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
    output = originalTarget;
    velocity = 0.0f;
  }
  return output;
}

Vector3 Vector3::SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime,
                            float deltaTime, float maxSpeed) {
  if (deltaTime <= 0.0f) return current;
  smoothTime = Mathf::Max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float damping = DampingFactor(omega, deltaTime);
  const Vector3 originalTarget = target;
  Vector3 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
  const Vector3 clampedTarget = current - change;
  const Vector3 temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * damping;
  Vector3 output = clampedTarget + (change + temp) * damping;
  // A positive dot product means the output has passed the target along the direction of travel,
  // the vector form of the scalar overshoot test.
  if (Dot(originalTarget - current, output - originalTarget) > 0.0f) {
    output = originalTarget;
    velocity = zero();
  }
  return output;
}

Vector3 Vector3::SlerpUnclamped(const Vector3& a, const Vector3& b, float t) {
  const float la = a.magnitude(), lb = b.magnitude();
  // A near-zero vector has no usable direction, so blend linearly instead of dividing by its
  // length.
  if (la < 1e-5f || lb < 1e-5f) return LerpUnclamped(a, b, t);
  const Vector3 na = a / la, nb = b / lb;
  const float length = la + (lb - la) * t;
  const float dot = Mathf::Clamp(Dot(na, nb), -1.0f, 1.0f);
  // Below about 1.8 degrees the cross product is too short to give a precise axis, so a normalised
  // lerp stands in for the arc.
  if (dot > 0.9995f) return LerpUnclamped(na, nb, t).normalized() * length;
  const float theta = Mathf::Acos(dot);
  Vector3 axis = Cross(na, nb);
  if (axis.sqrMagnitude() < 1e-12f) {
    // Opposite directions: any perpendicular will do.
    axis = Cross(na, Mathf::Abs(na.x) < 0.9f ? right() : up());
  }
  axis.Normalize();
  // For a = (2, 0, 0), b = (0, 4, 0) and t = 0.5, the angle is 45 degrees and the length 3, giving
  // about (2.12, 2.12, 0).
  const float angle = theta * t;
  // Rodrigues about the axis (axis is perpendicular to na).
  const Vector3 dir = na * Mathf::Cos(angle) + Cross(axis, na) * Mathf::Sin(angle);
  return dir * length;
}

}  // namespace engine
