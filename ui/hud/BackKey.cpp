/*
 * Gives an Escape press to at most one taker per frame, and lets a button be that taker only while
 * it is interactable and uncovered.
 */
#include "ui/hud/BackKey.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace hud {

bool TakeBackKey() {
  static long takenInFrame = -1;
  if (!engine::Input::GetKeyDown(engine::KeyCode::Escape)) return false;
  if (takenInFrame == engine::Time::frameCount) return false;
  takenInFrame = engine::Time::frameCount;
  return true;
}

bool IsTopmost(const engine::Button* button) {
  auto* rt = button != nullptr ? button->GetComponent<engine::RectTransform>() : nullptr;
  if (rt == nullptr || !button->gameObject()->activeInHierarchy()) return false;
  engine::Graphic* hit = engine::EventSystem::Raycast(engine::EventSystem::ScreenPositionOf(rt));
  // A hit on a label or icon inside the button counts as the button.
  return hit != nullptr && hit->transform()->IsChildOf(button->transform());
}

bool PressOnBackKey(engine::Button* button) {
  if (button == nullptr || !engine::Input::GetKeyDown(engine::KeyCode::Escape)) return false;
  // TakeBackKey comes last because it uses up the press: a disabled or covered button must leave
  // it for another caller.
  if (!button->IsInteractable() || !IsTopmost(button) || !TakeBackKey()) return false;
  button->Press();
  return true;
}

}  // namespace hud
