#pragma once
// Where the game is drawn in a window: all of it while the window is at most
// as wide as a 9:16 phone, else the tallest 9:16 area, centred, with bars
// left and right (a phone game on a tablet or a desktop screen).
#include "engine/core/Screen.h"

namespace engine {

struct PlayArea {
  int left = 0;
  int bottom = 0;
  int width = 0;
  int height = 0;
};

PlayArea PortraitPlayArea(int windowWidth, int windowHeight);

// The window's insets (pixels from each window edge) as they reach into the
// play area: a bar beside the picture may already hold a notch.
ScreenInsets InsetsInPlayArea(const PlayArea& area, int windowWidth, int windowHeight, const ScreenInsets& window);

// Sets engine::Screen to the play area of a window of that size, with the
// window's safe-area insets.
void ApplyPlayArea(int windowWidth, int windowHeight, const ScreenInsets& window);

}  // namespace engine
