#pragma once
// The coin counter, over every screen.
#include "engine/core/GameObject.h"
#include "scenes/hud/HudLayout.h"

namespace scenes {

HudLayout BuildGlobalPanel(engine::GameObject* panel);

}  // namespace scenes
