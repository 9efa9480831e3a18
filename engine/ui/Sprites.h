#pragma once
// The game's pictures, drawn by code at first use into one shared texture,
// so the game ships no image files and the UI draws from one texture:
//   "white"    a plain square (also what an Image without a sprite shows)
//   "rounded"  a rounded rectangle with a 9-slice border: panels, buttons
//   "circle", "ring", "tick", "lock", "arrow" (pointing right), "star"
//              white shapes, to be tinted by the image colour
//   "coin", "diamond"   coloured icons
#include "engine/ui/Sprite.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct Sprites {
  // Null, with one error per name, for a name not in the list above.
  static std::shared_ptr<Sprite> Get(std::string_view name);
  static std::vector<std::string> Names();
  static const std::shared_ptr<Texture>& atlas();
};

}  // namespace engine
