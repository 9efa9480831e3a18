/*
 * Turns a position in seconds on a tween's timeline into a loop and a time within it, shows that
 * state through Render and fires the callbacks the move causes. Update ticks and Complete both
 * move through Goto, while Restart renders the start directly. Callbacks may call back into the
 * same tween, so busy_ counts open Goto calls; a restart or completion asked for meanwhile is
 * stored as a flag, and Settle runs it when the outermost Goto ends.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/tween/Sequence.h"

namespace engine {

// A delay of 0.5 with three loops of 2 seconds spans 6.5.
double Tween::Span() const {
  if (loops_ < 0) return std::numeric_limits<double>::infinity();
  return delay_ + static_cast<double>(duration_) * loops_;
}

float Tween::Elapsed(bool includeLoops) const {
  if (!includeLoops) return static_cast<float>(local_);
  return static_cast<float>(std::max(position_ - delay_, 0.0));
}

float Tween::Duration(bool includeLoops) const {
  if (!includeLoops) return duration_;
  if (loops_ < 0) return std::numeric_limits<float>::infinity();
  return duration_ * static_cast<float>(loops_);
}

// loop_ is a zero-based index and stays on the last loop at the end: after three loops it is 2, so
// loops_ is returned.
int Tween::CompletedLoops() const { return complete_ ? loops_ : loop_; }

float Tween::Progress(int loop, double local) const {
  float u = duration_ > 0.0f ? static_cast<float>(local / duration_) : 1.0f;
  // A quarter into an odd loop the ease is evaluated at 0.75, so the way back retraces the same
  // curve.
  if (loopType_ == LoopType::Yoyo && (loop & 1) != 0) u = 1.0f - u;
  return Evaluate(ease_, u, overshoot_);
}

bool Tween::Silent() const {
  for (const Tween* t = this; t != nullptr; t = t->parent_) {
    if (t->silent_ > 0) return true;
  }
  return false;
}

void Tween::Fire(Callback& callback) {
  if (!callback || killed_ || Silent()) return;
  // Run it from a local: it may replace itself, or kill this tween, while it runs.
  Callback running = std::move(callback);
  callback = nullptr;
  running();
  // A callback set during the run wins over the old one, and a killed tween does not get its old
  // one back.
  if (!callback && !killed_) callback = std::move(running);
}

void Tween::Goto(double position) {
  if (killed_) return;
  ++busy_;
  position_ = std::max(position, 0.0);
  const double t = position_ - delay_;
  if (t < 0.0) {
    // Waiting out the delay; a rewound or "from" tween shows its start meanwhile.
    if (!captured_ && captureEarly_) {
      captured_ = true;
      Startup();
    }
    if (captured_) Render(loop_, local_, 0, 0.0, true);
    loop_ = 0;
    local_ = 0.0;
    Settle();
    return;
  }
  if (!captured_) {
    captured_ = true;
    Startup();
  }
  if (!started_) {
    started_ = true;
    Fire(onStart_);
    if (killed_) return Settle();
  }

  bool done = false;
  int loop = 0;
  double local = 0.0;
  const double length = loops_ < 0 ? std::numeric_limits<double>::infinity() : static_cast<double>(duration_) * loops_;
  // Testing for zero duration first also protects the division below.
  if (duration_ <= 0.0f || t >= length) {
    done = true;
    loop = std::max(loops_, 1) - 1;
    local = duration_;
  } else {
    // With 2-second loops, t = 5 gives loop 2 and local 1. The cap keeps the cast within int on
    // endless tweens.
    double whole = std::floor(t / duration_);
    loop = static_cast<int>(std::min(whole, static_cast<double>(std::numeric_limits<int>::max() - 1)));
    local = t - whole * duration_;
  }
  const int prevLoop = loop_;
  const double prevLocal = local_;
  loop_ = loop;
  local_ = local;
  if (!done) complete_ = false;  // moved back from the end: it may complete again

  Render(prevLoop, prevLocal, loop, local, false);
  // A long frame may pass several loop ends; report a few, not millions.
  for (int i = prevLoop; i < loop && i < prevLoop + 8 && !killed_; ++i) Fire(onStepComplete_);
  Fire(onUpdate_);
  if (done && !complete_ && !killed_) {
    complete_ = true;
    Fire(onStepComplete_);
    Fire(onComplete_);
    // A nested tween stays alive at its end, since its sequence may move it again.
    if (parent_ == nullptr && !killed_) {
      if (autoKill_) {
        MarkKilled();
      } else {
        playing_ = false;
      }
    }
  }
  Settle();
}

void Tween::Settle() {
  if (--busy_ > 0 || killed_) return;
  // Requests made from inside this tween's own callbacks.
  if (restartRequested_) {
    restartRequested_ = false;
    Restart();
  }
  if (completeRequested_) {
    completeRequested_ = false;
    bool kill = killRequested_;
    killRequested_ = false;
    if (kill) {
      Kill(true);
    } else {
      Complete();
    }
  }
}

void Tween::MarkKilled() {
  if (killed_) return;
  KillNested();
  Fire(onKill_);
  // Set last, because Fire refuses to run anything on a killed tween.
  killed_ = true;
}

void Tween::Pause() {
  if (!killed_ && parent_ == nullptr) playing_ = false;
}

void Tween::Play() {
  if (!killed_ && parent_ == nullptr && !complete_) playing_ = true;
}

void Tween::Restart() {
  if (killed_ || parent_ != nullptr) return;
  if (busy_ > 0) {
    restartRequested_ = true;
    return;
  }
  if (TargetLost()) return KillQuietly();
  // Puts the start values back without callbacks. captured_ and started_ stay set, so OnStart does
  // not fire again.
  if (captured_) Render(loop_, local_, 0, 0.0, true);
  position_ = 0.0;
  loop_ = 0;
  local_ = 0.0;
  complete_ = false;
  playing_ = true;
}

void Tween::Complete() {
  if (killed_ || parent_ != nullptr || complete_) return;
  if (busy_ > 0) {
    completeRequested_ = true;
    return;
  }
  if (TargetLost()) return KillQuietly();
  if (loops_ < 0) loops_ = 1;  // endless: end after one forward loop
  Goto(Span());
}

void Tween::Kill(bool complete) {
  if (killed_ || parent_ != nullptr) return;
  // Only a completing kill waits for Goto to finish; a plain one takes effect inside the callback.
  if (complete && busy_ > 0) {
    completeRequested_ = killRequested_ = true;
    return;
  }
  if (TargetLost()) return KillQuietly();
  if (complete && !complete_) Complete();
  MarkKilled();
}

void Tween::KillQuietly() { killed_ = true; }

void Tween::Release() {
  onStart_ = nullptr;
  onUpdate_ = nullptr;
  onStepComplete_ = nullptr;
  onComplete_ = nullptr;
  onKill_ = nullptr;
}

}  // namespace engine
