#pragma once
// What a backend keeps for a mesh or texture on the GPU. The CPU-side
// resource owns it, so GPU memory goes with the last reference.
#include <cstdint>

namespace engine {

class GpuResource {
 public:
  virtual ~GpuResource() = default;
  uint64_t version = 0;  // the resource version it was built from
};

}  // namespace engine
