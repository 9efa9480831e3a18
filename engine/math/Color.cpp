/*
 * Converts between RGB and hue, saturation and value, with the hue circle split into six sectors.
 */
#include "engine/math/Color.h"

#include <cmath>

namespace engine {

Color Color::HSVToRGB(float h, float s, float v) {
  if (s <= 0.0f) return {v, v, v, 1.0f};
  // Six sectors around the hue wheel; h = 1 wraps to red.
  const float h6 = (h - std::floor(h)) * 6.0f;
  // A tiny negative h can round up to h6 = 6; the remainder folds it back to sector 0.
  const int sector = static_cast<int>(h6) % 6;
  const float f = h6 - std::floor(h6);
  const float p = v * (1.0f - s);
  const float q = v * (1.0f - s * f);
  const float t = v * (1.0f - s * (1.0f - f));
  switch (sector) {
    case 0: return {v, t, p, 1.0f};
    case 1: return {q, v, p, 1.0f};
    case 2: return {p, v, t, 1.0f};
    case 3: return {p, q, v, 1.0f};
    case 4: return {t, p, v, 1.0f};
    default: return {v, p, q, 1.0f};
  }
}

void Color::RGBToHSV(const Color& c, float& h, float& s, float& v) {
  const float mx = Mathf::Max(Mathf::Max(c.r, c.g), c.b);
  const float mn = Mathf::Min(Mathf::Min(c.r, c.g), c.b);
  const float d = mx - mn;
  v = mx;
  s = mx > 0.0f ? d / mx : 0.0f;
  // Greys have no hue, and d would be a zero divisor below.
  if (d <= 0.0f) {
    h = 0.0f;
    return;
  }
  float hue;
  if (mx == c.r) hue = (c.g - c.b) / d;
  else if (mx == c.g) hue = 2.0f + (c.b - c.r) / d;
  else hue = 4.0f + (c.r - c.g) / d;
  hue /= 6.0f;
  // Reds leaning to blue come out negative: (1, 0, 0.5) gives -0.083, stored as 0.917.
  if (hue < 0.0f) hue += 1.0f;
  h = hue;
}

}  // namespace engine
