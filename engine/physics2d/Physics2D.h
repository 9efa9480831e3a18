#pragma once
// World-wide settings of the 2D simulation. Bodies live in the space of
// their root object (the canvas, for UI elements), in its units: canvas
// units under a canvas. Box2D works in metres, kPixelsPerMeter of them each.
#include "engine/math/Vector2.h"

namespace engine {

class Physics2D {
 public:
  static constexpr float kPixelsPerMeter = 100.0f;

  // Metres per second squared; the default points down the screen.
  static Vector2 gravity();
  static void SetGravity(const Vector2& gravity);
};

}  // namespace engine
