#pragma once
// A 64-bit digest of everything a frame hands to the device: the cameras,
// the light, each item's mesh, material and pose, the particles and the 2D
// lists. Two frames with the same digest put the same pixels on screen, so
// the second need not be drawn (a still menu, a paused game).
#include "engine/render/RenderTypes.h"

#include <cstddef>
#include <cstdint>

namespace engine {

class UIDrawList;

class FrameSignature {
 public:
  void Add(const RenderFrame& view);
  void Add(const UIDrawList& list);
  void AddInt(int64_t value) { Mix(static_cast<uint64_t>(value)); }

  uint64_t value() const { return hash_; }

 private:
  void AddFloats(const float* values, size_t count);
  void Mix(uint64_t word);

  uint64_t hash_ = 0x9e3779b97f4a7c15ull;
};

}  // namespace engine
