#include "engine/core/Heap.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {

void Heap::Prefault(size_t bytes) {
#if defined(__GLIBC__)
  // Freed memory at the top of the heap is kept (not given back) up to
  // twice what is touched here; pieces stay under the size glibc maps
  // separately, so they come from (and return to) the heap itself.
  mallopt(M_TRIM_THRESHOLD, static_cast<int>(bytes * 2));
  constexpr size_t kPiece = 64 * 1024;
  std::vector<void*> pieces;
  pieces.reserve(bytes / kPiece + 1);
  for (size_t done = 0; done < bytes; done += kPiece) {
    void* p = std::malloc(kPiece);
    if (p == nullptr) break;
    std::memset(p, 0, kPiece);
    pieces.push_back(p);
  }
  for (void* p : pieces) std::free(p);
#else
  (void)bytes;
#endif
}

}  // namespace engine
