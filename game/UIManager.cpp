#include "game/UIManager.h"

#include "engine/core/Log.h"

void UIManager::ShowPanel(const std::string& panel, bool show) {
  engine::Transform* child = transform()->Find(panel);
  if (child == nullptr) {
    engine::Log::Warn("UIManager: no panel named '{}'", panel);
    return;
  }
  child->gameObject()->SetActive(show);
}
