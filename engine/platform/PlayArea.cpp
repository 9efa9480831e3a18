#include "engine/platform/PlayArea.h"

#include <algorithm>

namespace engine {

PlayArea PortraitPlayArea(int windowWidth, int windowHeight) {
  PlayArea a;
  a.width = std::max(windowWidth, 1);
  a.height = std::max(windowHeight, 1);
  // Wider than 9:16: keep the height, narrow to 9:16 (rounded to the nearest pixel).
  if (static_cast<long long>(a.width) * 16 > static_cast<long long>(a.height) * 9) {
    const int narrow = std::max(1, static_cast<int>((static_cast<long long>(a.height) * 9 + 8) / 16));
    a.left = (a.width - narrow) / 2;
    a.width = narrow;
  }
  return a;
}

}  // namespace engine
