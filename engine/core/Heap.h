#pragma once
// The heap made ready while the game loads. The first level otherwise pays
// for the kernel handing over fresh pages while its track is laid (a few
// hundred page faults, about a millisecond): that is a hitch a player sees.
#include <cstddef>

namespace engine {

struct Heap {
  // Touches `bytes` of heap and keeps them for later allocations. Does
  // nothing where the allocator cannot be told to keep freed memory.
  static void Prefault(size_t bytes);
};

}  // namespace engine
