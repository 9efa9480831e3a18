/*
 * Reports clipping changes to UISystem: switching a clipper on or off as a structure change,
 * showing Mask's graphic as a draw change.
 */
#include "engine/ui/Mask.h"

#include "engine/ui/UISystem.h"

namespace engine {

void UIClipper::OnEnable() {
  UISystem::EnsureHooked();
  UISystem::StructureChanged();
}

void UIClipper::OnDisable() { UISystem::StructureChanged(); }

void Mask::SetShowMaskGraphic(bool on) {
  if (on == showMaskGraphic_) return;
  showMaskGraphic_ = on;
  UISystem::DrawChanged();
}

}  // namespace engine
