/*
 * Keeps RGBA8 pixels on the CPU beside a version number that tells users of the image when to
 * upload it again. Pixels are stored at once or left to a callback, which MakePixels runs before
 * the first read or single-pixel write. Once made, the buffer holds exactly width * height * 4
 * bytes, and the pixel indexing relies on that. Single-pixel writes leave the version alone, so a
 * run of them needs one Apply at the end.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <cstring>

namespace engine {

Texture::Texture(int width, int height, const uint8_t* rgba, FilterMode filter) : filter_(filter) {
  SetPixels(width, height, rgba);
}

// Reading through other.pixels() makes a deferred image now, so the copy never holds a pending
// callback. The GPU resource and the version are not carried over.
Texture::Texture(const Texture& other)
    : name(other.name),
      width_(other.width_),
      height_(other.height_),
      pixels_(other.pixels()),
      filter_(other.filter_),
      wrap_(other.wrap_) {}

std::shared_ptr<Texture> Texture::Deferred(int width, int height, std::function<void(std::vector<uint8_t>&)> make,
                                           FilterMode filter) {
  auto t = std::make_shared<Texture>(0, 0, nullptr, filter);
  t->width_ = std::max(width, 0);
  t->height_ = std::max(height, 0);
  t->make_ = std::move(make);
  ++t->version_;
  return t;
}

void Texture::MakePixels() const {
  if (!make_) return;
  // Emptying make_ before the call lets the callback run only once, even if it reads this
  // texture's pixels itself.
  auto make = std::move(make_);
  make_ = nullptr;
  pixels_.clear();
  make(pixels_);
  pixels_.resize(static_cast<size_t>(width_) * height_ * 4, 0);
}

std::shared_ptr<Texture> Texture::FromRGBA(int width, int height, const uint8_t* rgba, FilterMode filter) {
  return std::make_shared<Texture>(width, height, rgba, filter);
}

std::shared_ptr<Texture> Texture::FromRGBA(int width, int height, std::vector<uint8_t> rgba, FilterMode filter) {
  auto t = std::make_shared<Texture>(0, 0, nullptr, filter);
  t->width_ = std::max(width, 0);
  t->height_ = std::max(height, 0);
  rgba.resize(static_cast<size_t>(t->width_) * t->height_ * 4, 0);
  t->pixels_ = std::move(rgba);
  ++t->version_;
  return t;
}

std::shared_ptr<Texture> Texture::Solid(const Color& color, int size) {
  auto t = std::make_shared<Texture>(size, size);
  Color32 c(color);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) t->SetPixel(x, y, c);
  t->Apply();
  return t;
}

const std::shared_ptr<Texture>& Texture::White() {
  static const std::shared_ptr<Texture> white = [] {
    auto t = Solid(Color::white());
    t->name = "White";
    return t;
  }();
  return white;
}

void Texture::SetPixels(int width, int height, const uint8_t* rgba) {
  // Drops a pending callback unrun; otherwise the next read would replace the new image with the
  // deferred one.
  make_ = nullptr;
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  pixels_.assign(static_cast<size_t>(width_) * height_ * 4, 0);
  if (rgba) std::memcpy(pixels_.data(), rgba, pixels_.size());
  ++version_;
}

void Texture::SetPixel(int x, int y, const Color32& c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  MakePixels();
  // Rows are packed without padding: in a texture 4 wide, pixel (1, 2) starts at byte (2 * 4 + 1)
  // * 4 = 36.
  uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
  p[0] = c.r;
  p[1] = c.g;
  p[2] = c.b;
  p[3] = c.a;
}

Color32 Texture::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color32(0, 0, 0, 0);
  MakePixels();
  const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
  return Color32(p[0], p[1], p[2], p[3]);
}

}  // namespace engine
