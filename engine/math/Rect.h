#pragma once
// Axis-aligned 2D rectangle: position is the minimum corner.
#include "engine/math/Vector2.h"

#include <iosfwd>

namespace engine {

struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float width_, float height_) : x(x_), y(y_), width(width_), height(height_) {}
  constexpr Rect(const Vector2& position, const Vector2& size) : Rect(position.x, position.y, size.x, size.y) {}

  static constexpr Rect zero() { return {}; }
  // MinMaxRect(1, 2, 4, 6) becomes x 1, y 2, width 3, height 4. Edges given in swapped order are
  // kept as a negative size.
  static constexpr Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
    return {xmin, ymin, xmax - xmin, ymax - ymin};
  }

  constexpr float xMin() const { return x; }
  constexpr float xMax() const { return x + width; }
  constexpr float yMin() const { return y; }
  constexpr float yMax() const { return y + height; }
  // Moving one edge keeps the opposite edge where it is.
  // clang-format off
  constexpr void SetXMin(float v) { float m = xMax(); x = v; width = m - x; }
  // clang-format on
  constexpr void SetXMax(float v) { width = v - x; }
  // clang-format off
  constexpr void SetYMin(float v) { float m = yMax(); y = v; height = m - y; }
  // clang-format on
  constexpr void SetYMax(float v) { height = v - y; }

  constexpr Vector2 position() const { return {x, y}; }
  constexpr Vector2 size() const { return {width, height}; }
  constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  constexpr Vector2 min() const { return {xMin(), yMin()}; }
  constexpr Vector2 max() const { return {xMax(), yMax()}; }
  // clang-format off
  constexpr void SetPosition(const Vector2& p) { x = p.x; y = p.y; }
  constexpr void SetSize(const Vector2& s) { width = s.x; height = s.y; }
  // Works from the current size, so to change both call SetSize first; resizing afterwards grows
  // from the minimum corner and shifts the center.
  constexpr void SetCenter(const Vector2& c) { x = c.x - width * 0.5f; y = c.y - height * 0.5f; }
  constexpr void SetMin(const Vector2& v) { SetXMin(v.x); SetYMin(v.y); }
  constexpr void SetMax(const Vector2& v) { SetXMax(v.x); SetYMax(v.y); }
  // clang-format on

  // Inclusive at the minimum edges, exclusive at the maximum ones, so tiled rects
  // never both claim a point.
  constexpr bool Contains(const Vector2& p) const {
    return p.x >= xMin() && p.x < xMax() && p.y >= yMin() && p.y < yMax();
  }
  // Touching edges do not overlap.
  constexpr bool Overlaps(const Rect& o) const {
    // A zero-size rect strictly inside another one still passes all four tests.
    return o.xMax() > xMin() && o.xMin() < xMax() && o.yMax() > yMin() && o.yMin() < yMax();
  }

  friend constexpr bool operator==(const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
  }
  friend constexpr bool operator!=(const Rect& a, const Rect& b) { return !(a == b); }
};

std::ostream& operator<<(std::ostream& os, const Rect& r);

}  // namespace engine
