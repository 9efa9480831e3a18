/*
 * Builds the concrete tweens and advances them once per frame. A factory creates a tweener and
 * registers it with the manager, which holds it as pending until the next tween phase and then
 * moves it by scaled or unscaled time. Each move comes back from the base class as ValueAt and
 * Write, with Read supplying the target's current value at startup. The calls that take a target
 * work on a copied list of root tweens, so callbacks may add or kill tweens while they run.
 */
#include "engine/tween/Tweens.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

// Owns the running root tweens and advances them in the frame's tween phase.
class TweenManager {
 public:
  // Created on first use; its constructor hooks Update into the frame, so nothing ticks before the
  // first call here.
  static TweenManager& Get() {
    static TweenManager manager;
    return manager;
  }

  // Goes to pending_ even during Update, so active_ never grows while the loop there holds a
  // reference into it.
  void Add(const TweenPtr& tween) { pending_.push_back(tween); }

  void Update() {
    // While this is set, KillAllQuietly only marks tweens; erasing from active_ now would break
    // the loop's index and reference.
    updating_ = true;
    // Tweens made before this phase run this frame; those made by a tween's
    // callbacks during it wait for the next.
    for (TweenPtr& t : pending_) active_.push_back(std::move(t));
    pending_.clear();
    const double scaled = Time::deltaTime;
    const double unscaled = Time::unscaledDeltaTime;
    for (size_t i = 0, n = active_.size(); i < n; ++i) {
      Tween& t = *active_[i];
      // The callback of an earlier tween in this same loop may have killed this one or put it into
      // a sequence.
      if (t.killed_ || t.parent_ != nullptr) continue;
      if (t.TargetLost()) {
        t.KillQuietly();
        continue;
      }
      if (!t.playing_ || t.complete_) continue;
      double dt = t.unscaled_ ? unscaled : scaled;
      // A tween that has not read its start values still goes through with a zero step, so it can
      // start and show its first state while the time scale is 0.
      if (dt <= 0.0 && t.captured_) continue;  // frozen
      t.Goto(t.position_ + dt);
    }
    updating_ = false;
    // Erasing waits until the loop is over. The pending list is cleaned too, as tweens made by
    // callbacks may already be killed or nested.
    Compact(active_);
    Compact(pending_);
  }

  // Roots not yet killed, made this frame or before; safe against changes
  // made by the callbacks of the caller.
  std::vector<TweenPtr> Roots() const {
    // Copying the shared pointers keeps each tween alive for the caller even if a callback makes
    // the manager let go of it.
    std::vector<TweenPtr> roots;
    for (const auto* list : {&active_, &pending_}) {
      for (const TweenPtr& t : *list) {
        if (!t->killed_ && t->parent_ == nullptr) roots.push_back(t);
      }
    }
    return roots;
  }

  // Tween::ActsOn is protected and this class is a friend of Tween, so the functions of Tweens ask
  // through here.
  static bool ActsOn(const Tween& t, const Object* target) { return t.ActsOn(target); }

  void KillAllQuietly() {
    for (const auto* list : {&active_, &pending_}) {
      for (const TweenPtr& t : *list) t->KillQuietly();
    }
    // When called from a callback inside Update, the marked tweens are skipped by the loop and
    // erased by its own Compact calls.
    if (!updating_) {
      Compact(active_);
      Compact(pending_);
    }
  }

 private:
  TweenManager() {
    Engine::Instance().AddHook(FramePhase::Tweens, [this] { Update(); });
    Engine::Instance().resetting.Add([this] { KillAllQuietly(); });
  }

  // Lets go of killed tweens and of those a sequence has taken over.
  static void Compact(std::vector<TweenPtr>& list) {
    std::erase_if(list, [](const TweenPtr& t) {
      // A nested tween leaves without Release, because its sequence still needs its callbacks. A
      // killed one is released, so that whatever its callbacks captured is freed even if game code
      // keeps the pointer.
      if (t->parent_ != nullptr) return true;
      if (!t->killed_) return false;
      t->Release();
      return true;
    });
  }

  std::vector<TweenPtr> active_;
  std::vector<TweenPtr> pending_;
  bool updating_ = false;
};

namespace {

// ---- value access ----

enum class Property { Position, LocalPosition, LocalScale };

// Must cover the same properties as WriteVector, since a tween reads its start here and writes its
// values there.
Vector3 ReadVector(const Transform& t, Property p) {
  switch (p) {
    case Property::Position: return t.position();
    case Property::LocalPosition: return t.localPosition();
    case Property::LocalScale: return t.localScale();
  }
  return {};
}

void WriteVector(Transform& t, Property p, const Vector3& v) {
  switch (p) {
    case Property::Position: t.SetPosition(v); break;
    case Property::LocalPosition: t.SetLocalPosition(v); break;
    case Property::LocalScale: t.SetLocalScale(v); break;
  }
}

// Keeps the transform only as the tween's target handle. The same handle makes the tween findable
// by its transform and yields null once that is destroyed, which is why the subclasses test
// transform() before using it.
template <Tweenable T>
class TransformTweener : public Tweener<T> {
 public:
  TransformTweener(Transform* transform, const T& end, float duration) : Tweener<T>(end, duration) {
    this->target_.Set(transform);
  }

 protected:
  Transform* transform() const { return static_cast<Transform*>(this->target_.GetObject()); }
};

// Drives all three components of one property, so two of these on the same property overwrite each
// other; AxisTweener leaves the other axes alone.
class VectorTweener : public TransformTweener<Vector3> {
 public:
  VectorTweener(Transform* t, Property p, const Vector3& end, float duration)
      : TransformTweener(t, end, duration), property_(p) {}

 protected:
  Vector3 Read() const override {
    Transform* t = transform();
    return t ? ReadVector(*t, property_) : Vector3{};
  }
  void Write(const Vector3& v) override {
    if (Transform* t = transform()) WriteVector(*t, property_, v);
  }
  Property property_;
};

// Write reads the current vector again and replaces one component, so a MoveX and a MoveY can run
// on the same transform at once.
class AxisTweener : public TransformTweener<float> {
 public:
  AxisTweener(Transform* t, Property p, int axis, float end, float duration)
      : TransformTweener(t, end, duration), property_(p), axis_(axis) {}

 protected:
  float Read() const override {
    Transform* t = transform();
    return t ? ReadVector(*t, property_)[axis_] : 0.0f;
  }
  void Write(const float& v) override {
    Transform* t = transform();
    if (t == nullptr) return;
    Vector3 p = ReadVector(*t, property_);
    p[axis_] = v;
    WriteVector(*t, property_, p);
  }
  Property property_;
  int axis_;
};

// Reads and writes must use the same space, so local_ decides both. The end is a quaternion, and
// blending towards it takes the short way round.
class RotationTweener : public TransformTweener<Quaternion> {
 public:
  RotationTweener(Transform* t, bool local, const Quaternion& end, float duration)
      : TransformTweener(t, end, duration), local_(local) {}

 protected:
  Quaternion Read() const override {
    Transform* t = transform();
    if (t == nullptr) return {};
    return local_ ? t->localRotation() : t->rotation();
  }
  void Write(const Quaternion& q) override {
    Transform* t = transform();
    if (t == nullptr) return;
    if (local_) {
      t->SetLocalRotation(q);
    } else {
      t->SetRotation(q);
    }
  }
  // Hides the loop time of the same name in Tween: in this class and those derived from it, plain
  // local_ means this flag.
  bool local_;
};

// ---- shapes ----

class AxisAngleTweener : public RotationTweener {
 public:
  // Animates the angle instead of blending two rotations, so turns beyond 180 degrees are kept:
  // 720 degrees makes two full turns although start and end look alike. The identity passed as the
  // end is replaced in Startup.
  AxisAngleTweener(Transform* t, const Vector3& axis, float degrees, float duration)
      : RotationTweener(t, false, Quaternion::identity(), duration), axis_(axis), degrees_(degrees) {}

 protected:
  void Startup() override {
    // The rotation at the start is stored once; each later value is a turn applied to it, so
    // errors do not add up from frame to frame.
    base_ = Read();
    // "From": start turned by the angle and come back to the current rotation.
    fromAngle_ = from_ ? degrees_ : 0.0f;
    toAngle_ = from_ ? 0.0f : degrees_;
    // The turn stands left of base_ here and in ValueAt; a different order in one of them would
    // make the rotation jump at the ends.
    start_ = Quaternion::AngleAxis(fromAngle_, axis_) * base_;
    end_ = Quaternion::AngleAxis(toAngle_, axis_) * base_;
  }
  Quaternion ValueAt(float e) const override {
    if (e == 0.0f) return start_;
    if (e == 1.0f) return end_;
    // With 0 to 720 degrees, e = 0.25 gives a turn of 180. An overshooting ease simply turns past
    // the end angle.
    return Quaternion::AngleAxis(fromAngle_ + (toAngle_ - fromAngle_) * e, axis_) * base_;
  }
  Vector3 axis_;
  float degrees_;
  Quaternion base_;
  float fromAngle_ = 0.0f;
  float toAngle_ = 0.0f;
};

// Moves along the straight line from start to end and adds the hops to y. The number of jumps is
// raised to at least 1, so there is always an arc.
class JumpTweener : public VectorTweener {
 public:
  JumpTweener(Transform* t, bool local, const Vector3& end, float power, int jumps, float duration)
      : VectorTweener(t, local ? Property::LocalPosition : Property::Position, end, duration),
        power_(power),
        jumps_(std::max(jumps, 1)) {}

 protected:
  Vector3 ValueAt(float e) const override {
    if (e == 0.0f) return start_;
    if (e == 1.0f) return end_;
    Vector3 p = Vector3::LerpUnclamped(start_, end_, e);
    // The whole part of hop counts finished jumps and the fraction is the phase of the current
    // one. With two jumps, e = 0.25 gives phase 0.5 and the full power, and e = 0.5 gives phase 0,
    // touching the line between the jumps.
    float hop = e * static_cast<float>(jumps_);
    float phase = hop - std::floor(hop);
    p.y += 4.0f * power_ * phase * (1.0f - phase);  // a parabola peaking at `power`
    return p;
  }
  float power_;
  int jumps_;
};

// Offset of a punch at progress e, as a fraction of the punch: `swings`
// half-waves, each smaller than the last; the backward ones scaled by the
// elasticity. Exactly 0 at both ends.
float PunchShape(float e, int swings, float elasticity) {
  // Overshooting eases can pass values outside 0 to 1; they count as the ends, so the punch rests
  // there.
  if (e <= 0.0f || e >= 1.0f) return 0.0f;
  float x = e * static_cast<float>(swings);
  // The cap keeps k valid if the product rounds up to swings. For four swings, elasticity 0.5 and
  // e = 0.375, x is 1.5, k is 1, the amplitude 0.75 and the sine 1, which gives -0.375.
  int k = std::min(static_cast<int>(x), swings - 1);
  float amplitude = static_cast<float>(swings - k) / static_cast<float>(swings);
  float sign = (k % 2 == 0) ? 1.0f : -elasticity;
  return sign * amplitude * std::sin(Mathf::PI * (x - static_cast<float>(k)));
}

// Treats vibrato as half-waves per second: 10 over 0.5 seconds gives 5. The minimum of 2 leaves
// one swing forward and one back, and keeps PunchShape from dividing by zero.
int Swings(int vibrato, float duration) {
  return std::max(2, static_cast<int>(std::lround(static_cast<double>(std::max(vibrato, 0)) * duration)));
}

// Adds a fading offset to the value found at startup and ends exactly on it. The zero vector
// passed as the end is replaced in Startup.
class PunchTweener : public VectorTweener {
 public:
  PunchTweener(Transform* t, Property p, const Vector3& punch, float duration, int vibrato, float elasticity)
      : VectorTweener(t, p, Vector3{}, duration),
        punch_(punch),
        swings_(Swings(vibrato, duration)),
        elasticity_(Mathf::Clamp01(elasticity)) {}

 protected:
  // Equal start and end also make the step of incremental loops zero, so repeated punches do not
  // drift.
  void Startup() override { start_ = end_ = Read(); }  // a punch has no "from"
  Vector3 ValueAt(float e) const override { return start_ + punch_ * PunchShape(e, swings_, elasticity_); }
  Vector3 punch_;
  int swings_;
  float elasticity_;
};

// The rotation counterpart of PunchTweener, working on the local rotation. The punch holds Euler
// angles, and these are scaled before the conversion: 30 degrees at a shape of -0.375 becomes
// -11.25.
class PunchRotationTweener : public RotationTweener {
 public:
  PunchRotationTweener(Transform* t, const Vector3& punch, float duration, int vibrato, float elasticity)
      : RotationTweener(t, true, Quaternion::identity(), duration),
        punch_(punch),
        swings_(Swings(vibrato, duration)),
        elasticity_(Mathf::Clamp01(elasticity)) {}

 protected:
  void Startup() override { start_ = end_ = Read(); }
  Quaternion ValueAt(float e) const override {
    float s = PunchShape(e, swings_, elasticity_);
    // Returns the stored start itself, so the product adds no rounding at rest.
    if (s == 0.0f) return start_;
    return start_ * Quaternion::Euler(punch_ * s);
  }
  Vector3 punch_;
  int swings_;
  float elasticity_;
};

// ---- getters and setters, virtual values ----

template <Tweenable T>
class FunctionTweener : public Tweener<T> {
 public:
  FunctionTweener(std::function<T()> getter, std::function<void(const T&)> setter, const T& end, float duration)
      : Tweener<T>(end, duration), getter_(std::move(getter)), setter_(std::move(setter)) {}

 protected:
  // Without a getter the tween starts from a default value.
  T Read() const override { return getter_ ? getter_() : T{}; }
  void Write(const T& v) override {
    if (setter_) setter_(v);
  }
  // The getter and setter can capture objects just as callbacks do, so they are dropped as well
  // before the base drops its own.
  void Release() override {
    getter_ = nullptr;
    setter_ = nullptr;
    Tweener<T>::Release();
  }
  std::function<T()> getter_;
  std::function<void(const T&)> setter_;
};

// Has no outside object to read: current_ plays that part. It begins as the from value, which
// Startup reads as the start, and From() swaps the roles so the count runs from to back to from.
template <Tweenable T>
class VirtualTweener : public Tweener<T> {
 public:
  VirtualTweener(T from, T to, float duration, std::function<void(T)> onStep)
      : Tweener<T>(to, duration), current_(from), onStep_(std::move(onStep)) {}

 protected:
  T Read() const override { return current_; }
  void Write(const T& v) override {
    // Stored before the callback runs, so current_ already matches the value that is reported.
    current_ = v;
    if (onStep_) onStep_(v);
  }
  void Release() override {
    onStep_ = nullptr;
    Tweener<T>::Release();
  }
  T current_;
  std::function<void(T)> onStep_;
};

// A tween asked for on nothing: it exists, so chained calls work, but never runs.
template <class P>
P Dud(P tween, const char* what) {
  Log::Error("tween: {} on a null transform; ignored", what);
  // Killed before it is registered, so Update never moves it, and callbacks chained on afterwards
  // are not stored.
  tween->Kill();
  return tween;
}

// Makes the concrete tween but hands back a pointer to its Tweener base, with the value type taken
// from startValue(). The callers' own types thus stay hidden in this namespace.
template <class Concrete, class... A>
auto OnTransform(const char* what, Transform* t, A&&... args) {
  auto tween = std::make_shared<Concrete>(t, std::forward<A>(args)...);
  using Value = decltype(tween->startValue());
  TweenerPtr<std::remove_cvref_t<Value>> base = tween;
  return t ? base : Dud(base, what);
}

}  // namespace

void Tweens::Register(const TweenPtr& tween) { TweenManager::Get().Add(tween); }

// The end is fixed now, while the start is read when the tween begins, so moves made in between
// are taken into account.
TweenerPtr<Vector3> Tweens::Move(Transform* t, const Vector3& end, float duration) {
  return Registered(OnTransform<VectorTweener>("Move", t, Property::Position, end, duration));
}

TweenerPtr<Vector3> Tweens::LocalMove(Transform* t, const Vector3& end, float duration) {
  return Registered(OnTransform<VectorTweener>("LocalMove", t, Property::LocalPosition, end, duration));
}

// The number after the property is the component to drive: 0 for x, 1 for y and 2 for z, here and
// in the functions below.
TweenerPtr<float> Tweens::MoveX(Transform* t, float end, float duration) {
  return Registered(OnTransform<AxisTweener>("MoveX", t, Property::Position, 0, end, duration));
}
TweenerPtr<float> Tweens::MoveY(Transform* t, float end, float duration) {
  return Registered(OnTransform<AxisTweener>("MoveY", t, Property::Position, 1, end, duration));
}
TweenerPtr<float> Tweens::MoveZ(Transform* t, float end, float duration) {
  return Registered(OnTransform<AxisTweener>("MoveZ", t, Property::Position, 2, end, duration));
}
TweenerPtr<float> Tweens::LocalMoveX(Transform* t, float end, float duration) {
  return Registered(OnTransform<AxisTweener>("LocalMoveX", t, Property::LocalPosition, 0, end, duration));
}
TweenerPtr<float> Tweens::LocalMoveY(Transform* t, float end, float duration) {
  return Registered(OnTransform<AxisTweener>("LocalMoveY", t, Property::LocalPosition, 1, end, duration));
}
TweenerPtr<float> Tweens::LocalMoveZ(Transform* t, float end, float duration) {
  return Registered(OnTransform<AxisTweener>("LocalMoveZ", t, Property::LocalPosition, 2, end, duration));
}

// The angles become one target rotation, so an end 270 degrees away is reached by turning 90 the
// other way. RotateAdd keeps the full angle.
TweenerPtr<Quaternion> Tweens::Rotate(Transform* t, const Vector3& endEuler, float duration) {
  return Registered(OnTransform<RotationTweener>("Rotate", t, false, Quaternion::Euler(endEuler), duration));
}

TweenerPtr<Quaternion> Tweens::LocalRotate(Transform* t, const Vector3& endEuler, float duration) {
  return Registered(OnTransform<RotationTweener>("LocalRotate", t, true, Quaternion::Euler(endEuler), duration));
}

TweenerPtr<Quaternion> Tweens::RotateAdd(Transform* t, const Vector3& worldAxis, float degrees, float duration) {
  return Registered(OnTransform<AxisAngleTweener>("RotateAdd", t, worldAxis, degrees, duration));
}

TweenerPtr<Vector3> Tweens::Scale(Transform* t, const Vector3& end, float duration) {
  return Registered(OnTransform<VectorTweener>("Scale", t, Property::LocalScale, end, duration));
}

// Registers nothing itself, as the overload it calls does; a second entry in the list would
// advance the tween twice per frame.
TweenerPtr<Vector3> Tweens::Scale(Transform* t, float end, float duration) {
  return Scale(t, Vector3(end, end, end), duration);
}

TweenerPtr<Vector3> Tweens::Jump(Transform* t, const Vector3& end, float power, int jumps, float duration) {
  return Registered(OnTransform<JumpTweener>("Jump", t, false, end, power, jumps, duration));
}

TweenerPtr<Vector3> Tweens::LocalJump(Transform* t, const Vector3& end, float power, int jumps, float duration) {
  return Registered(OnTransform<JumpTweener>("LocalJump", t, true, end, power, jumps, duration));
}

// Works on the local position, so the punch goes along with a moving parent.
TweenerPtr<Vector3> Tweens::PunchPosition(Transform* t, const Vector3& punch, float duration, int vibrato,
                                          float elasticity) {
  return Registered(
      OnTransform<PunchTweener>("PunchPosition", t, Property::LocalPosition, punch, duration, vibrato, elasticity));
}

TweenerPtr<Vector3> Tweens::PunchScale(Transform* t, const Vector3& punch, float duration, int vibrato,
                                       float elasticity) {
  return Registered(
      OnTransform<PunchTweener>("PunchScale", t, Property::LocalScale, punch, duration, vibrato, elasticity));
}

TweenerPtr<Quaternion> Tweens::PunchRotation(Transform* t, const Vector3& punch, float duration, int vibrato,
                                             float elasticity) {
  return Registered(OnTransform<PunchRotationTweener>("PunchRotation", t, punch, duration, vibrato, elasticity));
}

TweenerPtr<float> Tweens::Float(float from, float to, float duration, std::function<void(float)> onStep,
                                Object* target) {
  auto tween = std::make_shared<VirtualTweener<float>>(from, to, duration, std::move(onStep));
  // Optional. With a target, the tween can be found by it and Update kills it quietly once the
  // object is destroyed; with null it runs until it ends or is killed.
  tween->SetTarget(target);
  return Registered(TweenerPtr<float>(tween));
}

TweenerPtr<int> Tweens::Int(int from, int to, float duration, std::function<void(int)> onStep, Object* target) {
  auto tween = std::make_shared<VirtualTweener<int>>(from, to, duration, std::move(onStep));
  tween->SetTarget(target);
  return Registered(TweenerPtr<int>(tween));
}

template <Tweenable T>
TweenerPtr<T> Tweens::To(Getter<T> getter, Setter<T> setter, const T& end, float duration, Object* target) {
  auto tween = std::make_shared<FunctionTweener<T>>(std::move(getter), std::move(setter), end, duration);
  tween->SetTarget(target);
  return Registered(TweenerPtr<T>(tween));
}

// The template body lives in this source file, so other files can link only to the types
// instantiated here. A type added to Tweenable needs its own line.
template TweenerPtr<float> Tweens::To<float>(Getter<float>, Setter<float>, const float&, float, Object*);
template TweenerPtr<int> Tweens::To<int>(Getter<int>, Setter<int>, const int&, float, Object*);
template TweenerPtr<Vector2> Tweens::To<Vector2>(Getter<Vector2>, Setter<Vector2>, const Vector2&, float, Object*);
template TweenerPtr<Vector3> Tweens::To<Vector3>(Getter<Vector3>, Setter<Vector3>, const Vector3&, float, Object*);
template TweenerPtr<Color> Tweens::To<Color>(Getter<Color>, Setter<Color>, const Color&, float, Object*);
template TweenerPtr<Quaternion> Tweens::To<Quaternion>(Getter<Quaternion>, Setter<Quaternion>, const Quaternion&, float,
                                                       Object*);

// The constructor has to be public for make_shared, but its Key can be created only by Tweens, so
// sequences come from here.
SequencePtr Tweens::Sequence() { return Registered(std::make_shared<engine::Sequence>(engine::Sequence::Key{})); }

int Tweens::Kill(const Object* target, bool complete) {
  // A null target would otherwise match each tween that has no target, because both sides compare
  // as null.
  if (target == nullptr) return 0;
  int n = 0;
  for (const TweenPtr& t : TweenManager::Get().Roots()) {
    // Checked again because a callback fired by an earlier kill may have ended this one. A
    // sequence matches through the tweens inside it and is killed as a whole.
    if (!t->IsActive() || !TweenManager::ActsOn(*t, target)) continue;
    t->Kill(complete);
    ++n;
  }
  return n;
}

int Tweens::Pause(const Object* target) {
  if (target == nullptr) return 0;
  int n = 0;
  for (const TweenPtr& t : TweenManager::Get().Roots()) {
    if (!TweenManager::ActsOn(*t, target)) continue;
    t->Pause();
    // Counts the matching tweens, including those that were already paused.
    ++n;
  }
  return n;
}

int Tweens::Play(const Object* target) {
  if (target == nullptr) return 0;
  int n = 0;
  for (const TweenPtr& t : TweenManager::Get().Roots()) {
    if (!TweenManager::ActsOn(*t, target)) continue;
    // A completed tween that was kept is counted but stays stopped; it takes Restart to run it
    // again.
    t->Play();
    ++n;
  }
  return n;
}

int Tweens::Count(const Object* target) {
  if (target == nullptr) return 0;
  int n = 0;
  for (const TweenPtr& t : TweenManager::Get().Roots()) n += TweenManager::ActsOn(*t, target) ? 1 : 0;
  return n;
}

int Tweens::KillAll(bool complete) {
  // Taken before anything is killed, for the count returned. Tweens created by the callbacks of a
  // completing kill are not in this copy and live on.
  std::vector<TweenPtr> roots = TweenManager::Get().Roots();
  if (complete) {
    for (const TweenPtr& t : roots) t->Kill(true);
  } else {
    // Unlike Kill(false) on a single tween, this fires no OnKill.
    TweenManager::Get().KillAllQuietly();
  }
  return static_cast<int>(roots.size());
}

// Includes paused tweens and completed ones kept by SetAutoKill(false); a sequence counts as one.
int Tweens::ActiveCount() { return static_cast<int>(TweenManager::Get().Roots().size()); }

}  // namespace engine
