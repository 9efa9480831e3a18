/*
 * Tracks whether the finger is down and where, and injects matching input events; moves and
 * releases without a press are dropped.
 */
#include "app/autoplay/Pointer.h"

#include "engine/input/Input.h"

namespace autoplay {

bool Pointer::Tap(engine::Vector2 at) {
  if (held_) return false;
  position_ = at;
  engine::Input::InjectTap(at);
  return true;
}

void Pointer::Press(engine::Vector2 at) {
  // The old press ends first, so that two down events never follow each other without an up.
  if (held_) Release();
  position_ = at;
  held_ = true;
  engine::Input::InjectPointerDown(at);
}

void Pointer::MoveTo(engine::Vector2 at) {
  if (!held_) return;
  position_ = at;
  engine::Input::InjectPointerMove(at);
}

void Pointer::Release() {
  if (!held_) return;
  held_ = false;
  engine::Input::InjectPointerUp(position_);
}

}  // namespace autoplay
