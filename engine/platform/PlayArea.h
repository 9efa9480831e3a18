#pragma once
// Where the game is drawn in a window: all of it while the window is at most
// as wide as a 9:16 phone, else the tallest 9:16 area, centred, with bars
// left and right (a phone game on a tablet or a desktop screen).
namespace engine {

struct PlayArea {
  int left = 0;
  int bottom = 0;
  int width = 0;
  int height = 0;
};

PlayArea PortraitPlayArea(int windowWidth, int windowHeight);

}  // namespace engine
