#pragma once
// How a runner (the body, a chase character) covers its frame's distance.
// A frame short enough moves it in one stride in Update, as it always has. A
// long frame (a phone that stalled) would carry it in one stride past a turn
// volume, the finish or a wall block; there it is moved in the frame's physics
// steps instead, one step's worth before each, so that every volume and block
// on the way is met as at 60 frames a second.
#include "engine/core/Transform.h"

class ForwardRun {
 public:
  // Longest stride taken in one go: thinner than anything the runner must
  // meet (a wall block and the body together are 1.3 deep, a coin and the
  // body 1.2), and more than a 30 fps frame in the special state.
  static constexpr float kMaxStride = 0.5f;

  // From FixedUpdate, while the runner may run. `speed` is what the frame's
  // speed would be; true on the first step of a long frame, when the caller
  // takes that speed for the frame (its once-a-frame easing).
  bool StartsLongFrame(float speed);
  // From FixedUpdate, after StartsLongFrame: one step's worth of the frame.
  void Step(engine::Transform* t, float speed);
  // True in a long frame once its first step has begun it.
  bool longFrame() const;
  // From Update, while the runner may run: a short frame's whole stride, or
  // what the steps of a long frame left of it.
  void FinishFrame(engine::Transform* t, float speed);
  // The runner met a turn: the rest of a long frame's distance is dropped, so
  // that the turn starts where it was met (a short frame runs on as before).
  void Halt();

 private:
  long frame_ = -1;  // the long frame being stepped, by its count
  float moved_ = 0.0f;
  bool halted_ = false;
};
