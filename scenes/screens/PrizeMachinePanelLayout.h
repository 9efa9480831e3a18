#pragma once
// The prize machine: the egg dome, the top prize, the diamonds and the offers.
#include "engine/core/GameObject.h"

namespace scenes {

void BuildPrizeMachinePanel(engine::GameObject* panel);

}  // namespace scenes
