/*
 * Keeps a box as centre and half-size and works out the corners when asked. The tests compare
 * corners, and Encapsulate goes through SetMinMax, which turns corners back into centre and
 * half-size. There is no empty box: growing one keeps its present centre inside, so start from the
 * first point.
 */
#pragma once
// Axis-aligned 3D box given by centre and half-size.
#include "engine/math/Vector3.h"

#include <iosfwd>

namespace engine {

struct Bounds {
  Vector3 center;
  Vector3 extents;

  constexpr Bounds() = default;
  // Takes the full size, as callers think of boxes.
  constexpr Bounds(const Vector3& center_, const Vector3& size) : center(center_), extents(size * 0.5f) {}

  constexpr Vector3 size() const { return extents * 2.0f; }
  constexpr Vector3 min() const { return center - extents; }
  constexpr Vector3 max() const { return center + extents; }
  constexpr void SetSize(const Vector3& s) { extents = s * 0.5f; }
  // mn must not exceed mx on any axis, or the extents turn negative and Contains fails for every
  // point. For 2 and 6 on one axis the extent is 2 and the centre 4.
  constexpr void SetMinMax(const Vector3& mn, const Vector3& mx) {
    extents = (mx - mn) * 0.5f;
    center = mn + extents;
  }

  constexpr void Encapsulate(const Vector3& point) {
    SetMinMax(Vector3::Min(min(), point), Vector3::Max(max(), point));
  }
  // Two opposite corners are enough, since each axis is widened on its own.
  constexpr void Encapsulate(const Bounds& b) {
    Encapsulate(b.center - b.extents);
    Encapsulate(b.center + b.extents);
  }
  // Grows the size (not the extents) by amount on each axis.
  constexpr void Expand(float amount) { extents += Vector3(amount, amount, amount) * 0.5f; }
  constexpr void Expand(const Vector3& amount) { extents += amount * 0.5f; }

  // Boundaries count as inside.
  constexpr bool Contains(const Vector3& p) const {
    const Vector3 mn = min(), mx = max();
    return p.x >= mn.x && p.x <= mx.x && p.y >= mn.y && p.y <= mx.y && p.z >= mn.z && p.z <= mx.z;
  }
  // Boxes meet when their ranges overlap on all three axes; touching counts, as with 0 to 1 and 1
  // to 2.
  constexpr bool Intersects(const Bounds& b) const {
    const Vector3 mn = min(), mx = max(), bmn = b.min(), bmx = b.max();
    return mn.x <= bmx.x && mx.x >= bmn.x && mn.y <= bmx.y && mx.y >= bmn.y && mn.z <= bmx.z && mx.z >= bmn.z;
  }
  // The point itself when inside.
  constexpr Vector3 ClosestPoint(const Vector3& p) const { return Vector3::Max(min(), Vector3::Min(p, max())); }
  // 0 inside the box. A point 3 past it on x and 4 on y gives 25.
  constexpr float SqrDistance(const Vector3& p) const { return (ClosestPoint(p) - p).sqrMagnitude(); }

  friend constexpr bool operator==(const Bounds& a, const Bounds& b) {
    return a.center == b.center && a.extents == b.extents;
  }
  friend constexpr bool operator!=(const Bounds& a, const Bounds& b) { return !(a == b); }
};

std::ostream& operator<<(std::ostream& os, const Bounds& b);

}  // namespace engine
