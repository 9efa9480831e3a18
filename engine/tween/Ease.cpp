/*
 * Computes easing curves from closed formulas, with no state between calls. Evaluate settles the
 * ends and anything outside them, then hands times strictly between 0 and 1 to Curve. The formulas
 * may therefore miss 0 or 1 slightly at the ends without a tween ever showing it.
 */
#include "engine/tween/Ease.h"

#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

float OutBounce(float t) {
  // Four parabolic arcs, each lower than the last.
  constexpr float n = 7.5625f;
  constexpr float d = 2.75f;
  if (t < 1.0f / d) return n * t * t;
  if (t < 2.0f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// Only the back curves use s; a larger value pulls them further past their ends.
float Curve(Ease ease, float t, float s) {
  switch (ease) {
    case Ease::Linear: return t;

    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1.0f - (1.0f - t) * (1.0f - t);
    // The second half is the first one turned about (0.5, 0.5): t = 0.25 gives 0.125 and t = 0.75
    // gives 0.875. The other in-out power curves work the same way.
    case Ease::InOutQuad: return t < 0.5f ? 2.0f * t * t : 1.0f - std::pow(2.0f - 2.0f * t, 2.0f) / 2.0f;

    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1.0f - std::pow(1.0f - t, 3.0f);
    case Ease::InOutCubic: return t < 0.5f ? 4.0f * t * t * t : 1.0f - std::pow(2.0f - 2.0f * t, 3.0f) / 2.0f;

    case Ease::InQuart: return t * t * t * t;
    case Ease::OutQuart: return 1.0f - std::pow(1.0f - t, 4.0f);
    case Ease::InOutQuart: return t < 0.5f ? 8.0f * t * t * t * t : 1.0f - std::pow(2.0f - 2.0f * t, 4.0f) / 2.0f;

    case Ease::InSine: return 1.0f - std::cos(t * kPi / 2.0f);
    case Ease::OutSine: return std::sin(t * kPi / 2.0f);
    case Ease::InOutSine: return (1.0f - std::cos(kPi * t)) / 2.0f;

    // At t = 0 this would be 2^-10, about 0.001, so it depends on Evaluate for an exact start.
    case Ease::InExpo: return std::exp2(10.0f * t - 10.0f);
    case Ease::OutExpo: return 1.0f - std::exp2(-10.0f * t);
    case Ease::InOutExpo:
      return t < 0.5f ? std::exp2(20.0f * t - 10.0f) / 2.0f : (2.0f - std::exp2(10.0f - 20.0f * t)) / 2.0f;

    // Dips below zero first: with s = 1.70158, t = 0.5 gives about -0.088.
    case Ease::InBack: return (s + 1.0f) * t * t * t - s * t * t;
    case Ease::OutBack: {
      float u = t - 1.0f;
      return 1.0f + (s + 1.0f) * u * u * u + s * u * u;
    }
    case Ease::InOutBack: {
      // The usual scaling keeps the in-out overshoot as deep as the one-sided curves'.
      float k = s * 1.525f;
      float u = 2.0f * t;
      if (u < 1.0f) return u * u * ((k + 1.0f) * u - k) / 2.0f;
      u -= 2.0f;
      return (u * u * ((k + 1.0f) * u + k) + 2.0f) / 2.0f;
    }

    case Ease::InElastic: {
      // Makes one swing last 0.3 of the tween, while the power of two grows the swings towards the
      // end.
      constexpr float c = 2.0f * kPi / 3.0f;
      return -std::exp2(10.0f * t - 10.0f) * std::sin((10.0f * t - 10.75f) * c);
    }
    case Ease::OutElastic: {
      constexpr float c = 2.0f * kPi / 3.0f;
      return std::exp2(-10.0f * t) * std::sin((10.0f * t - 0.75f) * c) + 1.0f;
    }
    case Ease::InOutElastic: {
      constexpr float c = 2.0f * kPi / 4.5f;
      float wave = std::sin((20.0f * t - 11.125f) * c);
      return t < 0.5f ? -std::exp2(20.0f * t - 10.0f) * wave / 2.0f : std::exp2(10.0f - 20.0f * t) * wave / 2.0f + 1.0f;
    }

    case Ease::InBounce: return 1.0f - OutBounce(1.0f - t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce:
      return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) / 2.0f : (1.0f + OutBounce(2.0f * t - 1.0f)) / 2.0f;
  }
  // Reached only by a value that is not one of the enumerators; it moves linearly.
  return t;
}

}  // namespace

// The negated comparison also sends a NaN time to 0.
float Evaluate(Ease ease, float t, float overshoot) {
  // Exact ends, so a finished tween sits on its end value whatever the curve.
  if (!(t > 0.0f)) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  return Curve(ease, t, overshoot);
}

}  // namespace engine
