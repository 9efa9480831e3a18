/*
 * Looks the panel up again on each call, keeping no list of its own, and fires
 * GameEvents::PanelShown only when a panel goes from hidden to shown.
 */
#include "game/UIManager.h"

#include "engine/core/Log.h"
#include "game/GameEvents.h"

bool UIManager::IsShown(const std::string& panelName) const {
  const engine::Transform* child = transform()->Find(panelName);
  return child != nullptr && child->gameObject()->activeSelf();
}

void UIManager::ShowPanel(const std::string& panelName, bool show) {
  engine::Transform* child = transform()->Find(panelName);
  if (child == nullptr) {
    engine::Log::Warn("UIManager: no panel named '{}'", panelName);
    return;
  }
  engine::GameObject* panel = child->gameObject();
  // Read before SetActive, which would otherwise make this false on a first showing.
  const bool cameUp = show && !panel->activeSelf();
  panel->SetActive(show);
  if (cameUp) GameEvents::PanelShown.Invoke(panelName);
}
