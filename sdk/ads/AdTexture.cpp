#include "sdk/ads/AdTexture.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <vector>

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

// Painted a row at a time: every row is the same stripe run shifted by one,
// so it is copied out of one run painted ahead (the network's worker paints
// a picture per request, and on one core it took time from the game).
AdTexture AdTexture::TestCreative(int width, int height, int variant) {
  AdTexture t;
  t.width = std::max(width, 1);
  t.height = std::max(height, 1);
  const size_t w = static_cast<size_t>(t.width);
  t.pixels.resize(w * static_cast<size_t>(t.height) * 4);
  const auto& pal = kPalettes[static_cast<size_t>(std::abs(variant)) % kPalettes.size()];
  const int border = std::max(1, std::min(t.width, t.height) / 16);
  const int stripe = std::max(2, std::min(t.width, t.height) / 4);
  const int period = 2 * stripe;
  // run[k] is the colour at x + y == k, for k up to one period past the width.
  std::vector<uint8_t> run((w + static_cast<size_t>(period)) * 4);
  for (size_t k = 0; k < w + static_cast<size_t>(period); ++k) {
    const Rgb c = pal[(k / static_cast<size_t>(stripe)) % 2];
    run[k * 4] = c.r;
    run[k * 4 + 1] = c.g;
    run[k * 4 + 2] = c.b;
    run[k * 4 + 3] = 0xff;
  }
  static constexpr Rgb kEdge{0xf5, 0xf5, 0xf5};
  auto paintEdge = [&t](size_t from, size_t count) {
    for (size_t i = from; i < from + count; ++i) {
      t.pixels[i * 4] = kEdge.r;
      t.pixels[i * 4 + 1] = kEdge.g;
      t.pixels[i * 4 + 2] = kEdge.b;
      t.pixels[i * 4 + 3] = 0xff;
    }
  };
  const size_t b = static_cast<size_t>(std::min(border, t.width));
  for (int y = 0; y < t.height; ++y) {
    const size_t row = static_cast<size_t>(y) * w;
    if (y < border || y >= t.height - border) {
      paintEdge(row, w);
      continue;
    }
    std::memcpy(&t.pixels[row * 4], &run[static_cast<size_t>(y % period) * 4], w * 4);
    paintEdge(row, b);
    paintEdge(row + w - b, b);
  }
  return t;
}

}  // namespace sdk
