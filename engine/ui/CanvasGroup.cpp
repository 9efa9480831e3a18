/*
 * Each setter first drops a call that changes nothing, then tells UISystem what went stale: the
 * drawing, the interaction state, or both, while enabling or disabling a group marks the whole
 * structure as changed.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/ui/UISystem.h"

namespace engine {

void CanvasGroup::SetAlpha(float alpha) {
  alpha = Mathf::Clamp01(alpha);
  if (alpha == alpha_) return;
  alpha_ = alpha;
  UISystem::DrawChanged();
}

void CanvasGroup::SetInteractable(bool on) {
  if (on == interactable_) return;
  interactable_ = on;
  UISystem::InteractionChanged();
}

void CanvasGroup::SetBlocksRaycasts(bool on) {
  if (on == blocksRaycasts_) return;
  blocksRaycasts_ = on;
  UISystem::DrawChanged();  // the raycast list is built with the draw list
}

void CanvasGroup::SetIgnoreParentGroups(bool on) {
  if (on == ignoreParentGroups_) return;
  ignoreParentGroups_ = on;
  UISystem::DrawChanged();
  UISystem::InteractionChanged();
}

// Climbs from the object to the root until an enabled group settles the answer; a null object, or
// a chain without such groups, is allowed.
bool CanvasGroup::AllowsInteraction(const GameObject* object) {
  for (const GameObject* o = object; o != nullptr; o = o->parentObject()) {
    for (const auto& c : o->components()) {
      auto* g = dynamic_cast<const CanvasGroup*>(c.get());
      if (g == nullptr || !g->isActiveAndEnabled()) continue;
      // Tested before ignoreParentGroups_, so a group that is off refuses even if it ignores its
      // parents.
      if (!g->interactable_) return false;
      if (g->ignoreParentGroups_) return true;
    }
  }
  return true;
}

void CanvasGroup::OnEnable() {
  UISystem::EnsureHooked();
  UISystem::StructureChanged();
}
void CanvasGroup::OnDisable() { UISystem::StructureChanged(); }

}  // namespace engine
