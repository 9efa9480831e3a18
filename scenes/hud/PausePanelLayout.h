#pragma once
// The pause card.
#include "engine/core/GameObject.h"

namespace scenes {

void BuildPausePanel(engine::GameObject* panel);

}  // namespace scenes
