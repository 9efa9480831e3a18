#pragma once
// Small types shared by the UI components.
#include "engine/math/Vector2.h"
#include "engine/render/Font.h"

namespace engine {

// TextAnchor (where content sits in a rectangle: text alignment, a layout
// group's child alignment) comes from the font code.
// (0, 0) is the lower left, (1, 1) the upper right.
constexpr Vector2 AnchorPoint(TextAnchor a) {
  int i = static_cast<int>(a);
  return {static_cast<float>(i % 3) * 0.5f, 1.0f - static_cast<float>(i / 3) * 0.5f};
}

// Padding inside a layout group, in canvas units.
struct RectOffset {
  float left = 0.0f;
  float right = 0.0f;
  float top = 0.0f;
  float bottom = 0.0f;
  constexpr float horizontal() const { return left + right; }
  constexpr float vertical() const { return top + bottom; }
};

// A member that a component's copy constructor must not copy (caches, lists
// of raw pointers): the copy starts from a default value.
template <class T>
struct Transient {
  T value{};
  Transient() = default;
  Transient(const Transient&) : value{} {}
  Transient& operator=(const Transient&) { return *this; }
};

}  // namespace engine
