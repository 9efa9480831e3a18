#pragma once
// The level-complete screen: the chase set, the diamonds held and the bonus.
#include "engine/core/GameObject.h"

struct WorldTemplates;

namespace scenes {

void BuildNextPanel(engine::GameObject* panel, const WorldTemplates& world);

}  // namespace scenes
