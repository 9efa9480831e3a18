#pragma once
// Easing curves: map a tween's normalised time t in [0, 1] to its progress.
// Every curve gives exactly 0 at t = 0 and exactly 1 at t = 1; back and
// elastic overshoot in between.
namespace engine {

enum class Ease {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InSine,
  OutSine,
  InOutSine,
  InExpo,
  OutExpo,
  InOutExpo,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

// The curve tweens use when none is named.
inline constexpr Ease kDefaultEase = Ease::OutQuad;
// How far the back curves pull past their ends.
inline constexpr float kDefaultOvershoot = 1.70158f;

// Progress of `ease` at t (t outside [0, 1] is clamped).
float Evaluate(Ease ease, float t, float overshoot = kDefaultOvershoot);

}  // namespace engine
