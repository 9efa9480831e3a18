#pragma once
// The tween library's front door: factories for every kind of tween, and
// control by target. A tween runs from the frame's tween phase on: scaled
// tweens advance by Time::deltaTime, unscaled ones (SetUpdate(true)) by
// Time::unscaledDeltaTime, in the order they were made. Out-quad is the
// default ease. Engine::Reset kills every tween without callbacks.
//
//   auto t = Tweens::LocalMove(tr, Vector3(1, 2, 3), 0.7f)->SetEase(Ease::Linear)->SetDelay(0.2f)->OnComplete(fn);
//   auto s = Tweens::Sequence();
//   s->Append(Tweens::Scale(tr, 1.3f, 0.2f))->Join(Tweens::Rotate(tr, {0, 90, 0}, 0.2f))->AppendInterval(0.8f);
//
// A tween on a transform (or with SetTarget) is killed quietly, with no
// callback, once that object is destroyed; so is a sequence holding one.
#include "engine/math/Vector3.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweener.h"

#include <functional>
#include <type_traits>

namespace engine {

class Object;
class Transform;

struct Tweens {
  template <class T>
  using Getter = std::type_identity_t<std::function<T()>>;
  template <class T>
  using Setter = std::type_identity_t<std::function<void(const T&)>>;

  // ---- transforms (the transform is the tween's target) ----
  static TweenerPtr<Vector3> Move(Transform* transform, const Vector3& end, float duration);
  static TweenerPtr<Vector3> LocalMove(Transform* transform, const Vector3& end, float duration);
  // One axis only; the others stay free for game code to move meanwhile.
  static TweenerPtr<float> MoveX(Transform* transform, float end, float duration);
  static TweenerPtr<float> MoveY(Transform* transform, float end, float duration);
  static TweenerPtr<float> MoveZ(Transform* transform, float end, float duration);
  static TweenerPtr<float> LocalMoveX(Transform* transform, float end, float duration);
  static TweenerPtr<float> LocalMoveY(Transform* transform, float end, float duration);
  static TweenerPtr<float> LocalMoveZ(Transform* transform, float end, float duration);
  // To Euler angles (degrees), the shortest way round.
  static TweenerPtr<Quaternion> Rotate(Transform* transform, const Vector3& endEuler, float duration);
  static TweenerPtr<Quaternion> LocalRotate(Transform* transform, const Vector3& endEuler, float duration);
  // Turns the world rotation by `degrees` about a world axis, the angle
  // itself interpolated, so 900 is two and a half turns.
  static TweenerPtr<Quaternion> RotateAdd(Transform* transform, const Vector3& worldAxis, float degrees,
                                          float duration);
  static TweenerPtr<Vector3> Scale(Transform* transform, const Vector3& end, float duration);
  static TweenerPtr<Vector3> Scale(Transform* transform, float end, float duration);
  // Jumps to `end` (world, or local for LocalJump): the position runs toward
  // the end over the whole duration while each of `jumps` hops rises `power`
  // above that line and falls back. The tween's ease applies to the whole
  // timeline; it ends exactly at `end`.
  static TweenerPtr<Vector3> Jump(Transform* transform, const Vector3& end, float power, int jumps, float duration);
  static TweenerPtr<Vector3> LocalJump(Transform* transform, const Vector3& end, float power, int jumps,
                                       float duration);
  // Shakes around the start along `punch`, decaying to end exactly at the
  // start. `vibrato`: swings per second (at least two in all); `elasticity`
  // in [0, 1]: how far the swings back go past the start (0: not at all).
  static TweenerPtr<Vector3> PunchPosition(Transform* transform, const Vector3& punch, float duration, int vibrato = 10,
                                           float elasticity = 1.0f);  // local position
  static TweenerPtr<Vector3> PunchScale(Transform* transform, const Vector3& punch, float duration, int vibrato = 10,
                                        float elasticity = 1.0f);
  // `punch` in Euler degrees about the object's own axes (local rotation).
  static TweenerPtr<Quaternion> PunchRotation(Transform* transform, const Vector3& punch, float duration,
                                              int vibrato = 10, float elasticity = 1.0f);

  // ---- virtual values: each step writes the value through onStep ----
  static TweenerPtr<float> Float(float from, float to, float duration, std::function<void(float)> onStep,
                                 Object* target = nullptr);
  // Steps are rounded to the nearest integer; the last one is exactly `to`.
  static TweenerPtr<int> Int(int from, int to, float duration, std::function<void(int)> onStep,
                             Object* target = nullptr);

  // ---- anything with a getter and a setter (float, int, Vector2, Vector3,
  // Color, Quaternion). The start is read through the getter when the tween
  // starts. `target`, when given, is what the tween is found and killed by.
  template <Tweenable T>
  static TweenerPtr<T> To(Getter<T> getter, Setter<T> setter, const T& end, float duration, Object* target = nullptr);

  // An empty sequence; fill it before its first update.
  static SequencePtr Sequence();

  // ---- control by target: root tweens and sequences acting on `target`
  // (a sequence does when any tween in it does). Each returns how many. ----
  static int Kill(const Object* target, bool complete = false);
  static int Pause(const Object* target);
  static int Play(const Object* target);
  static int Count(const Object* target);
  // Every tween; quietly (no callbacks) unless `complete`.
  static int KillAll(bool complete = false);
  // Root tweens and sequences not yet killed.
  static int ActiveCount();

 private:
  static void Register(const TweenPtr& tween);
  template <class P>
  static P Registered(P tween) {
    Register(tween);
    return tween;
  }
};

}  // namespace engine
