#pragma once
// A 64-bit digest of everything a frame hands to the device: the cameras,
// the light, each item's mesh, material and pose, the particles and the 2D
// lists. Two frames with the same digest put the same pixels on screen, so
// the second need not be drawn (a still menu, a paused game). Changes below
// about 1/30,000 of a value are left out (see Bits in the source).
#include "engine/render/RenderTypes.h"

#include <cstddef>
#include <cstdint>

namespace engine {

class UIDrawList;

class FrameSignature {
 public:
  // A camera's view: its pose and lens, the light, the size.
  void AddView(const RenderFrame& view);
  // What it sees: each item's mesh, material and pose (from the camera), the particles.
  void AddContent(const RenderFrame& view);
  void Add(const UIDrawList& list);
  void AddInt(int64_t value) { Mix(static_cast<uint64_t>(value)); }

  uint64_t value() const { return hash_; }

 private:
  void AddFloats(const float* values, size_t count);
  void Mix(uint64_t word);

  uint64_t hash_ = 0x9e3779b97f4a7c15ull;
};

}  // namespace engine
