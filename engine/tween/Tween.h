#pragma once
// The timeline every tween and sequence shares: delay, loops, easing, the
// play state and the callbacks. Tweens are made by the factories in
// Tweens.h and held by shared pointers, so a pointer kept by game code stays
// safe after the tween ended or was killed: control calls on it do nothing.
//
// Timeline: [delay][loop 0][loop 1]... Start values are read when the delay
// ends (the first update for a tween without delay), not when it is made.
// A tween nested in a sequence is driven by the sequence; it reads its start
// values when the sequence first reaches it, and its own control calls
// (Pause, Kill, ...) do nothing.
#include "engine/core/Handle.h"
#include "engine/tween/Ease.h"

#include <functional>
#include <memory>

namespace engine {

class Sequence;

enum class LoopType {
  Restart,      // every loop runs from the start again
  Yoyo,         // odd loops run backwards: there and back again
  Incremental,  // every loop continues from where the last one ended
};

class Tween : public std::enable_shared_from_this<Tween> {
 public:
  using Callback = std::function<void()>;

  virtual ~Tween() = default;
  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;

  // ---- control (root tweens; nested ones follow their sequence) ----
  void Pause();
  void Play();
  // Back to the start (delay included) and playing; start values are kept.
  // Does nothing once the tween is killed.
  void Restart();
  // Stops the tween for good. With `complete`, it first jumps to its end and
  // fires OnComplete. OnKill fires either way.
  void Kill(bool complete = false);
  // Jumps to the end (endless loops: the end of one forward loop) and fires
  // OnComplete; the tween is then killed unless SetAutoKill(false).
  void Complete();

  // ---- state ----
  bool IsActive() const { return !killed_; }
  bool IsPlaying() const { return !killed_ && playing_ && !complete_; }
  bool IsComplete() const { return complete_; }
  bool IsNested() const { return parent_ != nullptr; }
  // Seconds played after the delay; with includeLoops false, within the
  // current loop.
  float Elapsed(bool includeLoops = true) const;
  // One loop, or all loops (infinity when endless).
  float Duration(bool includeLoops = true) const;
  float Delay() const { return delay_; }
  int Loops() const { return loops_; }
  int CompletedLoops() const;
  Ease ease() const { return ease_; }
  bool unscaled() const { return unscaled_; }
  // The object this tween acts on, or null (none, or destroyed).
  Object* target() const { return target_.GetObject(); }
  bool hasTarget() const { return target_.rawTarget() != nullptr; }

 protected:
  explicit Tween(float duration) : duration_(duration > 0.0f ? duration : 0.0f) {}

  // Reads the start values; called once, when the tween first starts.
  virtual void Startup() {}
  // Shows the tween at `local` seconds into `loop`. A sequence also needs
  // where it was to fire the callbacks it passed; `jump` moves without them.
  virtual void Render(int prevLoop, double prevLocal, int loop, double local, bool jump) = 0;
  // True when this tween or something it drives acts on a destroyed object.
  virtual bool TargetLost() const { return hasTarget() && target_.GetObject() == nullptr; }
  // True when this tween (or, for a sequence, a tween in it) acts on `target`.
  virtual bool ActsOn(const Object* target) const { return target_.GetObject() == target; }
  // Drops callbacks and nested tweens; the manager calls it when it lets go.
  virtual void Release();
  // Kills quietly: no callback fires.
  virtual void KillQuietly();
  virtual void KillNested() {}

  // Length of the whole timeline, delay included (infinity when endless).
  double Span() const;
  // Moves to `position` seconds on the whole timeline, firing callbacks.
  void Goto(double position);
  // Eases the loop-local time; odd yoyo loops run backwards.
  float Progress(int loop, double local) const;
  void Fire(Callback& callback);
  // Fires OnKill (and the nested tweens') and marks the tween killed.
  void MarkKilled();
  // Leaves Goto; runs what the tween's own callbacks asked for meanwhile.
  void Settle();
  // True while this tween or a sequence above it moves without callbacks.
  bool Silent() const;

  friend class Sequence;
  friend class TweenManager;
  template <class Self>
  friend class FluentTween;

  float duration_ = 0.0f;
  float delay_ = 0.0f;
  int loops_ = 1;  // -1: endless
  LoopType loopType_ = LoopType::Restart;
  Ease ease_ = kDefaultEase;
  float overshoot_ = kDefaultOvershoot;
  bool unscaled_ = false;
  bool autoKill_ = true;
  HandleBase target_;
  Sequence* parent_ = nullptr;  // the sequence that owns this one, if any

  double position_ = 0.0;  // seconds on the whole timeline
  int loop_ = 0;
  double local_ = 0.0;
  bool captured_ = false;      // start values read
  bool captureEarly_ = false;  // "from" tweens show their start during the delay
  bool started_ = false;       // OnStart fired
  bool playing_ = true;
  bool complete_ = false;
  bool killed_ = false;
  int busy_ = 0;    // inside Goto: Restart/Complete asked for meanwhile wait for it
  int silent_ = 0;  // moving without callbacks (a sequence rewinding)
  bool restartRequested_ = false;
  bool completeRequested_ = false;
  bool killRequested_ = false;

  Callback onStart_, onUpdate_, onStepComplete_, onComplete_, onKill_;
};

using TweenPtr = std::shared_ptr<Tween>;

// The chainable settings, returning the tween's own type so that calls can
// follow one another: Tweens::Move(...)->SetEase(Ease::Linear)->SetDelay(1)->OnComplete(...).
template <class Self>
class FluentTween : public Tween {
 public:
  std::shared_ptr<Self> SetEase(Ease ease, float overshoot = kDefaultOvershoot) {
    ease_ = ease;
    overshoot_ = overshoot;
    return self();
  }
  std::shared_ptr<Self> SetDelay(float seconds) {
    delay_ = seconds > 0.0f ? seconds : 0.0f;
    return self();
  }
  // loops: how many times to play (-1: endless).
  std::shared_ptr<Self> SetLoops(int loops, LoopType type = LoopType::Restart) {
    loops_ = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
    loopType_ = type;
    return self();
  }
  // Unscaled tweens run on real time: a time scale of 0 does not stop them.
  std::shared_ptr<Self> SetUpdate(bool unscaled) {
    unscaled_ = unscaled;
    return self();
  }
  // The object to find this tween by (Tweens::Kill/Pause/Play/Count) and
  // whose destruction kills it quietly.
  std::shared_ptr<Self> SetTarget(Object* target) {
    target_.Set(target);
    return self();
  }
  // Off: a completed tween is kept (paused at its end) so it can be restarted.
  std::shared_ptr<Self> SetAutoKill(bool autoKill) {
    autoKill_ = autoKill;
    return self();
  }
  std::shared_ptr<Self> OnStart(Callback fn) { return SetCallback(onStart_, std::move(fn)); }
  std::shared_ptr<Self> OnUpdate(Callback fn) { return SetCallback(onUpdate_, std::move(fn)); }
  // After every loop, the last one included.
  std::shared_ptr<Self> OnStepComplete(Callback fn) { return SetCallback(onStepComplete_, std::move(fn)); }
  std::shared_ptr<Self> OnComplete(Callback fn) { return SetCallback(onComplete_, std::move(fn)); }
  std::shared_ptr<Self> OnKill(Callback fn) { return SetCallback(onKill_, std::move(fn)); }

 protected:
  using Tween::Tween;
  std::shared_ptr<Self> self() { return std::static_pointer_cast<Self>(shared_from_this()); }

 private:
  std::shared_ptr<Self> SetCallback(Callback& slot, Callback fn) {
    if (!killed_) slot = std::move(fn);  // a dead tween keeps nothing alive
    return self();
  }
};

}  // namespace engine
