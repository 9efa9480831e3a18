#pragma once
// The game's pictures, drawn by code into the engine's one sprite texture
// (see engine/ui/Sprites.h), and registered there by name:
//   "rounded"  a rounded rectangle with a 9-slice border: panels, buttons
//   "circle", "ring", "tick", "lock", "arrow" (pointing right), "play",
//   "triangle" (pointing up), "rhombus", "star"
//              white shapes, to be tinted by the image colour
//   "hand"     the drag hint's pointing hand, white in a dark outline
//   "coin", "diamond"   coloured icons

namespace uikit {

// Registers them all, before the first sprite is asked for; the game's scene
// registration calls it. Once per process; calling again does nothing.
void RegisterGamePictures();

}  // namespace uikit
