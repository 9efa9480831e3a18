#pragma once
// A backdrop that covers the whole screen while its canvas keeps to the safe
// area (Canvas::SetKeepsToSafeArea): a veil, a panel's background, a band
// along the top. Each edge of the element that lies on its parent's edge (by
// its anchors) reaches out by the screen's inset there, so the notch and the
// home indicator's band are covered too; the controls stay inside. Meant for
// elements whose parent fills the canvas.
#include "engine/core/Component.h"
#include "engine/core/Screen.h"

namespace engine {

class ScreenFill : public Component {
 public:
  // The canvas's layout calls it with the insets in canvas units; moves the
  // element's edges when they changed.
  void Reach(const ScreenInsets& units);

  void OnEnable() override;
  void OnDisable() override;

 private:
  ScreenInsets applied_{};  // what the edges were moved out by
};

}  // namespace engine
