#pragma once
// The bonus level's finish: the coins won and the claim choices.
#include "engine/core/GameObject.h"

namespace scenes {

void BuildRewardLevelFinishPanel(engine::GameObject* panel);

}  // namespace scenes
