#pragma once
// A picture: a rectangle of a texture, with a border for 9-slicing (the
// border keeps its size while the middle stretches). Sprites are shared
// (std::shared_ptr<Sprite>); one canvas unit is one sprite pixel.
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector4.h"
#include "engine/render/Texture.h"

#include <memory>
#include <string>

namespace engine {

struct Sprite {
  std::string name;
  std::shared_ptr<Texture> texture;
  Rect rect;       // pixels of the texture, y up from its bottom row
  Vector4 border;  // left, bottom, right, top, in pixels
  Vector2 pivot{0.5f, 0.5f};

  // The rectangle in texture coordinates.
  Rect uv() const {
    if (!texture || texture->width() <= 0 || texture->height() <= 0) return Rect(0, 0, 1, 1);
    float w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
    return Rect(rect.x / w, rect.y / h, rect.width / w, rect.height / h);
  }
  bool hasBorder() const { return border.x > 0 || border.y > 0 || border.z > 0 || border.w > 0; }

  // A sprite over `rect` of `texture` (the whole texture when rect is empty).
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Rect rect = Rect(),
                                        Vector2 pivot = Vector2(0.5f, 0.5f), Vector4 border = Vector4()) {
    auto s = std::make_shared<Sprite>();
    if (texture && (rect.width <= 0 || rect.height <= 0)) {
      rect = Rect(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height()));
    }
    s->texture = std::move(texture);
    s->rect = rect;
    s->pivot = pivot;
    s->border = border;
    return s;
  }
};

}  // namespace engine
