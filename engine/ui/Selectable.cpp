/*
 * Tints a target graphic for the normal, pressed or disabled state, and lets Button raise clicks
 * only while it is interactable. Pointer handlers set flags and call UpdateLook, which picks the
 * colour and passes it on only if it differs from shown_. LateUpdate catches changes in
 * interaction that come from elsewhere.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UISystem.h"

namespace engine {

Selectable::Selectable(const Selectable& other)
    : Component(other),
      targetGraphic_(other.targetGraphic_),
      colors_(other.colors_),
      interactable_(other.interactable_) {}

void Selectable::SetInteractable(bool on) {
  if (on == interactable_) return;
  interactable_ = on;
  UpdateLook();
}

bool Selectable::IsInteractable() const {
  return interactable_ && isActiveAndEnabled() && CanvasGroup::AllowsInteraction(gameObject());
}

Graphic* Selectable::targetGraphic() const {
  if (Graphic* g = targetGraphic_.get()) return g;
  return gameObject() ? GetComponent<Graphic>() : nullptr;
}

void Selectable::SetColors(const ColorBlock& colors) {
  colors_ = colors;
  UpdateLook();
}

void Selectable::OnPointerDown(const PointerEventData&) {
  pointerDown_ = true;
  // A press counts as inside even when no enter event came before it.
  pointerInside_ = true;
  UpdateLook();
}

void Selectable::OnPointerUp(const PointerEventData&) {
  pointerDown_ = false;
  UpdateLook();
}

void Selectable::OnPointerEnter(const PointerEventData&) {
  pointerInside_ = true;
  UpdateLook();
}

void Selectable::OnPointerExit(const PointerEventData&) {
  pointerInside_ = false;
  UpdateLook();
}

void Selectable::OnEnable() { UpdateLook(); }

void Selectable::OnDisable() {
  pointerDown_ = false;
  pointerInside_ = false;
  // Set directly, because UpdateLook does nothing while disabled. shown_ must match the white
  // tint, or OnEnable could skip a colour it needs to apply.
  if (Graphic* g = targetGraphic()) g->SetTint(Color::white());
  shown_ = Color::white();
}

void Selectable::LateUpdate() {
  // CanvasGroup can change the result of IsInteractable without any call to this object, so the
  // version is compared each frame.
  if (groupsSeen_ != UISystem::interactionVersion()) UpdateLook();
}

void Selectable::UpdateLook() {
  if (!isActiveAndEnabled()) return;
  groupsSeen_ = UISystem::interactionVersion();
  Color c = !IsInteractable() ? colors_.disabledColor : (isPressed() ? colors_.pressedColor : colors_.normalColor);
  c = c * colors_.colorMultiplier;
  if (c == shown_) return;
  shown_ = c;
  if (Graphic* g = targetGraphic()) g->SetTint(c);
}

// ---- Button ----

void Button::Press() {
  // Calls from code pass the same check as clicks. anyClick is raised before the button's own
  // onClick.
  if (!IsInteractable()) return;
  anyClick.Invoke(this);
  onClick.Invoke();
}

void Button::OnPointerClick(const PointerEventData&) { Press(); }

}  // namespace engine
