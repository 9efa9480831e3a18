#pragma once
// One finger on the screen: taps, and a press that is held, moved and let go.
// Everything goes through engine::Input, the path the shells use.
#include "engine/math/Vector2.h"

namespace autoplay {

class Pointer {
 public:
  bool held() const { return held_; }
  engine::Vector2 position() const { return position_; }

  // A press and a release at one spot; refused while the finger is down.
  bool Tap(engine::Vector2 at);
  void Press(engine::Vector2 at);
  void MoveTo(engine::Vector2 at);
  void Release();

 private:
  bool held_ = false;
  engine::Vector2 position_;
};

}  // namespace autoplay
