/*
 * Keeps colours as four floats for arithmetic and as four bytes for storage. The float operators
 * and lerps work on each channel separately, alpha included, and clamp nothing, so sums may leave
 * [0, 1] until something brings them back. Going to Color32 is what does that: its constructor
 * clamps and rounds through ToByte, while the way back only divides by 255. Both conversions are
 * implicit, so a Color32 can be handed to a function that takes a Color, at the price of rounding
 * on return.
 */
#pragma once
// Linear RGBA colours in [0, 1] floats, and the 8-bit form textures use.
#include "engine/math/Mathf.h"
#include "engine/math/Vector4.h"

#include <cstdint>
#include <iosfwd>

namespace engine {

struct Color32;

struct Color {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  // Opaque unless told otherwise, so a default Color is black and not clear().
  float a = 1.0f;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
  // Explicit, so that a plain vector never turns into a colour unnoticed; nothing is clamped.
  explicit constexpr Color(const Vector4& v) : r(v.x), g(v.y), b(v.z), a(v.w) {}

  static constexpr Color white() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
  static constexpr Color black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
  static constexpr Color red() { return {1.0f, 0.0f, 0.0f, 1.0f}; }
  static constexpr Color green() { return {0.0f, 1.0f, 0.0f, 1.0f}; }
  static constexpr Color blue() { return {0.0f, 0.0f, 1.0f, 1.0f}; }
  // The warm yellow artists are used to, not pure (1, 1, 0).
  static constexpr Color yellow() { return {1.0f, 0.92156863f, 0.015686275f, 1.0f}; }
  static constexpr Color cyan() { return {0.0f, 1.0f, 1.0f, 1.0f}; }
  static constexpr Color magenta() { return {1.0f, 0.0f, 1.0f, 1.0f}; }
  static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1.0f}; }
  static constexpr Color grey() { return gray(); }
  static constexpr Color clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }

  // 0xRRGGBBAA.
  static constexpr Color FromHex(uint32_t rgba) {
    // Each cast keeps only the low 8 bits, which isolates one channel per shift: 0x336699FF gives
    // 51, 102, 153, 255. Alpha must be written out, since 0x336699 alone would read as red 0,
    // green 51, blue 102, alpha 153.
    return FromBytes(static_cast<uint8_t>(rgba >> 24), static_cast<uint8_t>(rgba >> 16),
                     static_cast<uint8_t>(rgba >> 8), static_cast<uint8_t>(rgba));
  }
  static constexpr Color FromBytes(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_ = 255) {
    // Dividing by 255, not 256, makes a full byte exactly 1; 51 becomes 0.2.
    return {r_ / 255.0f, g_ / 255.0f, b_ / 255.0f, a_ / 255.0f};
  }

  constexpr Vector4 ToVector4() const { return {r, g, b, a}; }
  // Replaces alpha and leaves r, g and b as they are: nothing is premultiplied.
  constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  // Perceived brightness (Rec. 601 weights).
  constexpr float grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
  // Ignores alpha, and can exceed 1 as sums are not clamped.
  constexpr float maxColorComponent() const { return Mathf::Max(Mathf::Max(r, g), b); }

  // Any index other than 0, 1 or 2 lands on alpha; there is no range check.
  constexpr float& operator[](int i) { return i == 0 ? r : (i == 1 ? g : (i == 2 ? b : a)); }
  constexpr float operator[](int i) const { return i == 0 ? r : (i == 1 ? g : (i == 2 ? b : a)); }

  // clang-format off
  constexpr Color& operator+=(const Color& o) { r += o.r; g += o.g; b += o.b; a += o.a; return *this; }
  // Alpha is subtracted too: one opaque colour minus another has alpha 0.
  constexpr Color& operator-=(const Color& o) { r -= o.r; g -= o.g; b -= o.b; a -= o.a; return *this; }
  constexpr Color& operator*=(const Color& o) { r *= o.r; g *= o.g; b *= o.b; a *= o.a; return *this; }
  // Scales alpha as well, so halving an opaque colour also makes it half transparent; follow with
  // WithAlpha to dim only the colour.
  constexpr Color& operator*=(float s) { r *= s; g *= s; b *= s; a *= s; return *this; }
  constexpr Color& operator/=(float s) { r /= s; g /= s; b /= s; a /= s; return *this; }
  // clang-format on

  friend constexpr Color operator+(Color x, const Color& y) { return x += y; }
  // x is taken by value, so the compound operator changes a copy and not the caller's colour.
  friend constexpr Color operator-(Color x, const Color& y) { return x -= y; }
  friend constexpr Color operator*(Color x, const Color& y) { return x *= y; }
  friend constexpr Color operator*(Color x, float s) { return x *= s; }
  friend constexpr Color operator*(float s, Color x) { return x *= s; }
  friend constexpr Color operator/(Color x, float s) { return x /= s; }
  // Exact, like the vectors.
  friend constexpr bool operator==(const Color& x, const Color& y) {
    return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
  }
  friend constexpr bool operator!=(const Color& x, const Color& y) { return !(x == y); }

  static constexpr Color LerpUnclamped(const Color& x, const Color& y, float t) {
    // A t outside [0, 1] extrapolates: from 0.2 to 0.6 at t = 1.5 gives 0.8.
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
  }
  static constexpr Color Lerp(const Color& x, const Color& y, float t) {
    return LerpUnclamped(x, y, Mathf::Clamp01(t));
  }

  // Hue, saturation and value all in [0, 1]; the result is opaque.
  static Color HSVToRGB(float h, float s, float v);
  // Alpha has no output here, so a caller that converts back with HSVToRGB must restore it itself.
  static void RGBToHSV(const Color& rgb, float& h, float& s, float& v);
};

struct Color32 {
  uint8_t r = 0;
  uint8_t g = 0;
  uint8_t b = 0;
  uint8_t a = 255;

  constexpr Color32() = default;
  constexpr Color32(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_ = 255) : r(r_), g(g_), b(b_), a(a_) {}
  // Clamps to [0, 1] and rounds to the nearest byte.
  constexpr Color32(const Color& c) : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}
  constexpr operator Color() const { return Color::FromBytes(r, g, b, a); }

  friend constexpr bool operator==(const Color32& x, const Color32& y) {
    return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
  }
  friend constexpr bool operator!=(const Color32& x, const Color32& y) { return !(x == y); }

  // Blends in float and rounds once at the end: 0 to 255 at t = 0.5 is 127.5, stored as 128.
  // Color::Lerp clamps t.
  static constexpr Color32 Lerp(const Color32& x, const Color32& y, float t) { return Color32(Color::Lerp(x, y, t)); }

 private:
  // The cast truncates, so adding 0.5 first rounds to nearest. Clamping before that keeps the sum
  // at 255.5 or less, which still truncates to 255 instead of overflowing the byte.
  static constexpr uint8_t ToByte(float f) { return static_cast<uint8_t>(Mathf::Clamp01(f) * 255.0f + 0.5f); }
};

// Component-wise within eps.
constexpr bool Approximately(const Color& x, const Color& y, float eps = 1e-4f) {
  // The default eps is far below one byte step (about 0.0039), so colours one byte apart count as
  // different.
  return Mathf::Abs(x.r - y.r) <= eps && Mathf::Abs(x.g - y.g) <= eps && Mathf::Abs(x.b - y.b) <= eps &&
         Mathf::Abs(x.a - y.a) <= eps;
}

std::ostream& operator<<(std::ostream& os, const Color& c);
// Needs its own overload: without it a Color32 would convert to Color and print as floats.
std::ostream& operator<<(std::ostream& os, const Color32& c);

}  // namespace engine
