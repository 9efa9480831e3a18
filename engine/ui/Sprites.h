#pragma once
// Pictures drawn by code into one shared texture, so a game ships no image
// files and its UI draws from one texture. A picture is registered by name
// with a painter before the first Get; the texture is then drawn once from
// everything registered, a 128-pixel cell each, in the order registered.
// The engine registers one picture itself, first:
//   "white"  a plain square (the white an Image without a sprite shows)
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Sprite.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One point of a picture: how far it lies from the edge (negative inside) and
// its colour there. The edge gets one pixel of antialiasing.
struct SpriteShade {
  float distance;
  Color color;
};

// Paints a picture at a point of its cell, in the cell's own units: [-1, 1]
// across, y up.
using SpritePainter = std::function<SpriteShade(Vector2)>;

struct Sprites {
  // Adds a picture with a 9-slice border of `border` pixels on every side.
  // A taken name, or any name once the texture is drawn, is an error and left
  // out: the sprites already handed out keep their texture and rectangles.
  static void Register(std::string name, SpritePainter paint, float border = 0.0f);
  // Null, with one error per name, for a name not registered.
  static std::shared_ptr<Sprite> Get(std::string_view name);
  // The registered names, in the atlas's order.
  static std::vector<std::string> Names();
  static const std::shared_ptr<Texture>& atlas();
};

}  // namespace engine
