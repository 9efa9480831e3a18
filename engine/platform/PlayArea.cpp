/*
 * Fits a portrait area into a window and publishes it through Screen's static fields.
 * ApplyPlayArea drives the rest: it needs the area first, because the insets are then measured
 * from that area's edges.
 */
#include "engine/platform/PlayArea.h"

#include <algorithm>

namespace engine {

PlayArea PortraitPlayArea(int windowWidth, int windowHeight) {
  PlayArea a;
  // A window of zero size counts as one pixel, so the area is never empty.
  a.width = std::max(windowWidth, 1);
  a.height = std::max(windowHeight, 1);
  // Wider than 9:16: keep the height, narrow to 9:16 (rounded to the nearest pixel).
  if (static_cast<long long>(a.width) * 16 > static_cast<long long>(a.height) * 9) {
    // For 1920x1080 this gives (9720 + 8) / 16 = 608, with left = 656.
    const int narrow = std::max(1, static_cast<int>((static_cast<long long>(a.height) * 9 + 8) / 16));
    a.left = (a.width - narrow) / 2;
    a.width = narrow;
  }
  return a;
}

}  // namespace engine

namespace engine {

ScreenInsets InsetsInPlayArea(const PlayArea& area, int windowWidth, int windowHeight, const ScreenInsets& window) {
  const float right = static_cast<float>(windowWidth - area.left - area.width);
  const float top = static_cast<float>(windowHeight - area.bottom - area.height);
  const float w = static_cast<float>(area.width), h = static_cast<float>(area.height);
  ScreenInsets in;
  // With a bar of 656, a left inset of 100 becomes 0 and one of 700 becomes 44.
  in.left = std::clamp(window.left - static_cast<float>(area.left), 0.0f, w);
  in.right = std::clamp(window.right - right, 0.0f, w);
  in.bottom = std::clamp(window.bottom - static_cast<float>(area.bottom), 0.0f, h);
  in.top = std::clamp(window.top - top, 0.0f, h);
  // Insets that leave nothing are a page's mistake, not a screen: ignored.
  if (in.left + in.right >= w * 0.5f || in.top + in.bottom >= h * 0.5f) return ScreenInsets{};
  return in;
}

void ApplyPlayArea(int windowWidth, int windowHeight, const ScreenInsets& window) {
  const PlayArea area = PortraitPlayArea(windowWidth, windowHeight);
  // The raw size is stored, so for a 0x0 window windowWidth is 0 while width is 1.
  Screen::windowWidth = windowWidth;
  Screen::windowHeight = windowHeight;
  Screen::left = area.left;
  Screen::bottom = area.bottom;
  Screen::width = area.width;
  Screen::height = area.height;
  Screen::safeInsets = InsetsInPlayArea(area, windowWidth, windowHeight, window);
}

}  // namespace engine
