// Readable output for logs and test failure messages.
#include <ostream>

#include "engine/math/MathAll.h"

namespace engine {

// Numbers follow the stream's precision, six digits by default, so two values that differ only
// beyond that print alike.
std::ostream& operator<<(std::ostream& os, const Vector2& v) { return os << '(' << v.x << ", " << v.y << ')'; }
std::ostream& operator<<(std::ostream& os, const Vector3& v) {
  return os << '(' << v.x << ", " << v.y << ", " << v.z << ')';
}
std::ostream& operator<<(std::ostream& os, const Vector4& v) {
  return os << '(' << v.x << ", " << v.y << ", " << v.z << ", " << v.w << ')';
}
// Raw components with w last, not Euler angles.
std::ostream& operator<<(std::ostream& os, const Quaternion& q) {
  return os << '(' << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ')';
}
std::ostream& operator<<(std::ostream& os, const Matrix4x4& m) {
  // The newline goes before rows 1 to 3, so the text has no trailing one. Rows print as written in
  // maths, although storage is by column.
  for (int r = 0; r < 4; ++r) os << (r ? "\n" : "") << m(r, 0) << '\t' << m(r, 1) << '\t' << m(r, 2) << '\t' << m(r, 3);
  return os;
}
std::ostream& operator<<(std::ostream& os, const Color& c) {
  return os << "RGBA(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ')';
}
std::ostream& operator<<(std::ostream& os, const Color32& c) {
  // Without int() a uint8_t streams as a character: 65 would print as the letter A.
  return os << "RGBA(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ')';
}
std::ostream& operator<<(std::ostream& os, const Rect& r) {
  return os << "(x:" << r.x << ", y:" << r.y << ", width:" << r.width << ", height:" << r.height << ')';
}
std::ostream& operator<<(std::ostream& os, const Bounds& b) {
  return os << "Center: " << b.center << ", Extents: " << b.extents;
}

}  // namespace engine
