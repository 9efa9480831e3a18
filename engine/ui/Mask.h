#pragma once
// Clips the children of an element to its rectangle, for drawing and for the
// pointer: what lies outside cannot be seen or tapped. A scroll view's viewport
// carries one.
//
// Both kinds clip to the element's screen rectangle (the box around it when
// it is rotated); Mask also decides whether its own graphic shows.
#include "engine/core/Component.h"

namespace engine {

class UIClipper : public Component {
 public:
  void OnEnable() override;
  void OnDisable() override;
};

class RectMask2D : public UIClipper {};

class Mask : public UIClipper {
 public:
  bool showMaskGraphic() const { return showMaskGraphic_; }
  void SetShowMaskGraphic(bool on);

 private:
  bool showMaskGraphic_ = true;
};

}  // namespace engine
