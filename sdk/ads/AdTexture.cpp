#include "sdk/ads/AdTexture.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace sdk {
namespace {

struct Rgb {
  uint8_t r, g, b;
};

// Pairs that read well together and clearly are not game art.
constexpr std::array<std::array<Rgb, 2>, 5> kPalettes = {{
    {{{0x2f, 0x80, 0xed}, {0x56, 0xcc, 0xf2}}},
    {{{0xeb, 0x57, 0x57}, {0xf2, 0x99, 0x4a}}},
    {{{0x27, 0xae, 0x60}, {0x6f, 0xcf, 0x97}}},
    {{{0x9b, 0x51, 0xe0}, {0xbb, 0x6b, 0xd9}}},
    {{{0x33, 0x33, 0x33}, {0xf2, 0xc9, 0x4c}}},
}};

}  // namespace

uint32_t AdTexture::PixelAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return 0;
  size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
  return (uint32_t{pixels[i]} << 24) | (uint32_t{pixels[i + 1]} << 16) | (uint32_t{pixels[i + 2]} << 8) |
         uint32_t{pixels[i + 3]};
}

AdTexture AdTexture::TestCreative(int width, int height, int variant) {
  AdTexture t;
  t.width = std::max(width, 1);
  t.height = std::max(height, 1);
  t.pixels.resize(static_cast<size_t>(t.width) * static_cast<size_t>(t.height) * 4);
  const auto& pal = kPalettes[static_cast<size_t>(std::abs(variant)) % kPalettes.size()];
  const int border = std::max(1, std::min(t.width, t.height) / 16);
  const int stripe = std::max(2, std::min(t.width, t.height) / 4);
  for (int y = 0; y < t.height; ++y) {
    for (int x = 0; x < t.width; ++x) {
      bool edge = x < border || y < border || x >= t.width - border || y >= t.height - border;
      Rgb c = edge ? Rgb{0xf5, 0xf5, 0xf5} : pal[static_cast<size_t>(((x + y) / stripe) % 2)];
      size_t i = (static_cast<size_t>(y) * static_cast<size_t>(t.width) + static_cast<size_t>(x)) * 4;
      t.pixels[i] = c.r;
      t.pixels[i + 1] = c.g;
      t.pixels[i + 2] = c.b;
      t.pixels[i + 3] = 0xff;
    }
  }
  return t;
}

}  // namespace sdk
