#pragma once
// A tween of one value from a start to an end. The start is read from the
// target when the tween starts; the concrete kinds (transform properties,
// getter/setter pairs, virtual counters, jumps, punches) are made by Tweens.
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"

#include <cmath>
#include <concepts>

namespace engine {

// The value types a tween can drive.
template <class T>
concept Tweenable = std::same_as<T, float> || std::same_as<T, int> || std::same_as<T, Vector2> ||
    std::same_as<T, Vector3> || std::same_as<T, Color> || std::same_as<T, Quaternion>;

namespace tween_detail {
// Unclamped, so overshooting curves overshoot; rotations take the short way.
template <Tweenable T>
T Lerp(const T& a, const T& b, float e) {
  if constexpr (std::same_as<T, float>) {
    return a + (b - a) * e;
  } else if constexpr (std::same_as<T, int>) {
    return a + static_cast<int>(std::lround(static_cast<double>(b - a) * e));
  } else if constexpr (std::same_as<T, Quaternion>) {
    return Quaternion::SlerpUnclamped(a, b, e);
  } else {
    return T::LerpUnclamped(a, b, e);
  }
}
}  // namespace tween_detail

template <Tweenable T>
class Tweener : public FluentTween<Tweener<T>> {
 public:
  // Turns this into a "from" tween: it starts at the value it was given and
  // runs to the value the target has when the tween starts. That start is
  // shown from the first update on, through any delay.
  std::shared_ptr<Tweener> From() {
    if (!this->captured_) {
      from_ = true;
      this->captureEarly_ = true;
    }
    return this->self();
  }

  // Meaningful once the tween has started.
  const T& startValue() const { return start_; }
  const T& endValue() const { return end_; }

 protected:
  Tweener(const T& end, float duration) : FluentTween<Tweener<T>>(duration), end_(end) {}

  virtual T Read() const = 0;
  virtual void Write(const T& value) = 0;
  // The value at eased progress e; exactly the start at 0 and the end at 1.
  virtual T ValueAt(float e) const {
    if (e == 0.0f) return start_;
    if (e == 1.0f) return end_;
    return tween_detail::Lerp(start_, end_, e);
  }

  void Startup() override {
    if (from_) {
      start_ = end_;
      end_ = Read();
    } else {
      start_ = Read();
    }
  }

  void Render(int, double, int loop, double local, bool) override {
    T value = ValueAt(this->Progress(loop, local));
    if constexpr (!std::same_as<T, Quaternion>) {
      if (this->loopType_ == LoopType::Incremental && loop > 0) {
        if constexpr (std::same_as<T, int>) {
          value += (end_ - start_) * loop;
        } else {
          value = value + (end_ - start_) * static_cast<float>(loop);
        }
      }
    }
    Write(value);
  }

  T start_{};
  T end_{};
  bool from_ = false;
};

template <Tweenable T>
using TweenerPtr = std::shared_ptr<Tweener<T>>;

}  // namespace engine
