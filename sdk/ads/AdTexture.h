#pragma once
// A creative's picture as the network delivers it: RGBA8, rows bottom to top
// as GL uploads them. The render room turns it into a texture.
#include <cstdint>
#include <vector>

namespace sdk {

struct AdTexture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // width * height * 4 bytes

  // The RGBA of one pixel, packed 0xRRGGBBAA (tests and debugging).
  uint32_t PixelAt(int x, int y) const;

  // A test creative: a two-colour diagonal stripe pattern inside a light
  // border. `variant` picks the palette, so different ads look different.
  static AdTexture TestCreative(int width, int height, int variant);
};

}  // namespace sdk
