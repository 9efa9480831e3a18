#pragma once
// The particle effects, the body's special trail and the UI coin of the coin
// flight.
#include "engine/core/GameObject.h"
#include "scenes/world/WorldTemplates.h"

namespace scenes {

// The trail a body in its special state leaves; child 1 of every body.
engine::GameObject* BuildSpecialTrail();
// Fills `t`'s effects and its flying coin.
void BuildEffects(WorldTemplates& t);

}  // namespace scenes
