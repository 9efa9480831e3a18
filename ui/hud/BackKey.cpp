/*
 * Gives a press to the first caller by remembering the frame in which it was taken.
 */
#include "ui/hud/BackKey.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace hud {

bool TakeBackKey() {
  static long takenInFrame = -1;
  if (!engine::Input::GetKeyDown(engine::KeyCode::Escape)) return false;
  if (takenInFrame == engine::Time::frameCount) return false;
  takenInFrame = engine::Time::frameCount;
  return true;
}

}  // namespace hud
