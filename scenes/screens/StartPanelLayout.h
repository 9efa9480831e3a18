#pragma once
// The start screen: the tap area, the level, the skins button and the switches.
#include "engine/core/GameObject.h"

namespace scenes {

void BuildStartPanel(engine::GameObject* panel);

}  // namespace scenes
