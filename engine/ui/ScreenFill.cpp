/*
 * Moves a backdrop's edges out over the screen insets: Reach does the moving, and the two enable
 * hooks only announce a structure change.
 */
#include "engine/ui/ScreenFill.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace engine {

void ScreenFill::Reach(const ScreenInsets& units) {
  RectTransform* rt = GetComponent<RectTransform>();
  if (rt == nullptr) return;
  ScreenInsets want;
  want.left = rt->anchorMin().x <= 0.0f ? units.left : 0.0f;
  want.bottom = rt->anchorMin().y <= 0.0f ? units.bottom : 0.0f;
  want.right = rt->anchorMax().x >= 1.0f ? units.right : 0.0f;
  want.top = rt->anchorMax().y >= 1.0f ? units.top : 0.0f;
  if (want == applied_) return;
  // Moves by the difference from the last reach, keeping the element's other offsets: a left inset
  // going from 40 to 50 lowers offsetMin.x by 10.
  rt->SetOffsetMin(rt->offsetMin() - Vector2(want.left - applied_.left, want.bottom - applied_.bottom));
  rt->SetOffsetMax(rt->offsetMax() + Vector2(want.right - applied_.right, want.top - applied_.top));
  applied_ = want;
}

void ScreenFill::OnEnable() { UISystem::StructureChanged(); }
void ScreenFill::OnDisable() { UISystem::StructureChanged(); }

}  // namespace engine
