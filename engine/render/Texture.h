#pragma once
// RGBA8 image for the GPU. Rows run bottom to top, as GL uploads them.
// Textures are shared resources (std::shared_ptr<Texture>).
#include "engine/math/Color.h"
#include "engine/render/GpuResource.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class FilterMode { Point, Bilinear };
enum class WrapMode { Clamp, Repeat };

class Texture {
 public:
  Texture() = default;
  // Pixels may be null or short: the rest is transparent black.
  Texture(int width, int height, const uint8_t* rgba = nullptr, FilterMode filter = FilterMode::Bilinear);
  Texture(const Texture& other);
  Texture& operator=(const Texture&) = delete;

  static std::shared_ptr<Texture> FromRGBA(int width, int height, const uint8_t* rgba,
                                           FilterMode filter = FilterMode::Bilinear);
  // Takes the pixels over (width * height * 4 bytes; a short vector is padded).
  static std::shared_ptr<Texture> FromRGBA(int width, int height, std::vector<uint8_t> rgba,
                                           FilterMode filter = FilterMode::Bilinear);
  // An image made when its pixels are first read (an upload, a capture, a
  // GetPixel), its size known now: a headless run that never draws never
  // pays for it. `make` fills width * height * 4 bytes.
  static std::shared_ptr<Texture> Deferred(int width, int height, std::function<void(std::vector<uint8_t>&)> make,
                                           FilterMode filter = FilterMode::Bilinear);
  bool pixelsMade() const { return !make_; }
  static std::shared_ptr<Texture> Solid(const Color& color, int size = 1);
  // The 1x1 white texture untextured materials sample.
  static const std::shared_ptr<Texture>& White();

  std::string name;
  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<uint8_t>& pixels() const {
    MakePixels();
    return pixels_;
  }

  FilterMode filterMode() const { return filter_; }
  void SetFilterMode(FilterMode f) {
    filter_ = f;
    ++version_;
  }
  WrapMode wrapMode() const { return wrap_; }
  void SetWrapMode(WrapMode w) {
    wrap_ = w;
    ++version_;
  }

  // Replaces the image (same size or a new one).
  void SetPixels(int width, int height, const uint8_t* rgba);
  void SetPixel(int x, int y, const Color32& c);
  Color32 GetPixel(int x, int y) const;
  // After SetPixel calls: upload again on next use.
  void Apply() { ++version_; }
  uint64_t version() const { return version_; }

  mutable std::unique_ptr<GpuResource> gpu;

 private:
  void MakePixels() const;

  int width_ = 0;
  int height_ = 0;
  mutable std::vector<uint8_t> pixels_;
  mutable std::function<void(std::vector<uint8_t>&)> make_;
  FilterMode filter_ = FilterMode::Bilinear;
  WrapMode wrap_ = WrapMode::Clamp;
  uint64_t version_ = 1;
};

}  // namespace engine
