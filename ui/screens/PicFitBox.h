#pragma once
// Keeps a picture in a layout at its natural aspect: the preferred height
// follows the preferred width times the sprite's height over its width.
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace engine {
class Image;
class LayoutElement;
}  // namespace engine

class PicFitBox : public engine::Component {
 public:
  void OnEnable() override;
  void Update() override;

 private:
  engine::Handle<engine::LayoutElement> le;
  engine::Handle<engine::Image> image;
};
