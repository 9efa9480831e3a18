#pragma once
// The revive offer and its countdown ring.
#include "engine/core/GameObject.h"

namespace scenes {

void BuildRevivePanel(engine::GameObject* panel);

}  // namespace scenes
