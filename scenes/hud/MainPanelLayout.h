#pragma once
// The in-level HUD: pause, level, progress and energy, the bonus ribbon, the drag hint.
#include "engine/core/GameObject.h"

namespace scenes {

void BuildMainPanel(engine::GameObject* panel);

}  // namespace scenes
