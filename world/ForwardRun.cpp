#include "world/ForwardRun.h"

#include "engine/core/Time.h"
#include "engine/math/Vector3.h"

#include <algorithm>

using namespace engine;

namespace {

// The frame's scaled time, also inside a physics step (where deltaTime is the step's).
float FrameTime() { return Time::unscaledDeltaTime * std::max(Time::timeScale, 0.0f); }

}  // namespace

bool ForwardRun::longFrame() const { return frame_ == Time::frameCount; }

bool ForwardRun::StartsLongFrame(float speed) {
  if (longFrame() || speed * FrameTime() <= kMaxStride) return false;
  frame_ = Time::frameCount;
  moved_ = 0.0f;
  halted_ = false;
  return true;
}

void ForwardRun::Step(Transform* t, float speed) {
  if (!longFrame() || halted_) return;
  const float stride = speed * Time::fixedDeltaTime;
  t->Translate(Vector3::forward() * stride, Space::Self);
  moved_ += stride;
}

void ForwardRun::FinishFrame(Transform* t, float speed) {
  if (!longFrame()) {
    t->Translate(Vector3::forward() * (speed * Time::deltaTime), Space::Self);
    return;
  }
  // The steps cover the frame's time give or take part of a step.
  const float rest = speed * Time::deltaTime - moved_;
  if (!halted_ && rest > 0.0f) t->Translate(Vector3::forward() * rest, Space::Self);
}

void ForwardRun::Halt() {
  if (longFrame()) halted_ = true;
}
