#pragma once
// Base of the controls: an `interactable` switch and a colour tint on its
// target graphic (its own graphic unless set) for the normal, pressed and
// disabled looks. A control is usable when it is interactable, its component
// is enabled, its object is active and no canvas group above it says no.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Color.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"

#include <cstdint>

namespace engine {

class Graphic;

struct ColorBlock {
  Color normalColor = Color::white();
  Color highlightedColor = Color(0.96f, 0.96f, 0.96f, 1.0f);
  Color pressedColor = Color(0.78f, 0.78f, 0.78f, 1.0f);
  Color disabledColor = Color(0.78f, 0.78f, 0.78f, 0.5f);
  float colorMultiplier = 1.0f;
};

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
 public:
  Selectable() = default;
  Selectable(const Selectable& other);

  bool interactable() const { return interactable_; }
  void SetInteractable(bool on);
  bool IsInteractable() const;

  Graphic* targetGraphic() const;
  void SetTargetGraphic(Graphic* graphic) { targetGraphic_ = graphic; }
  const ColorBlock& colors() const { return colors_; }
  void SetColors(const ColorBlock& colors);

  // While the pointer holds it down over it.
  bool isPressed() const { return pointerDown_ && pointerInside_; }

  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
  void OnPointerEnter(const PointerEventData& e) override;
  void OnPointerExit(const PointerEventData& e) override;

  void OnEnable() override;
  void OnDisable() override;
  // Canvas groups above can change without telling; the look follows each frame.
  void LateUpdate() override;

 protected:
  void UpdateLook();

 private:
  Handle<Graphic> targetGraphic_;
  ColorBlock colors_;
  bool interactable_ = true;
  bool pointerDown_ = false;
  bool pointerInside_ = false;
  Color shown_ = Color::white();
  uint64_t groupsSeen_ = 0;
};

}  // namespace engine
