#pragma once
// The skin shop: two pages of cells, the unlock buttons and the coin offer.
#include "engine/core/GameObject.h"

struct WorldTemplates;

namespace scenes {

void BuildSkinPanel(engine::GameObject* panel, const WorldTemplates& world);

}  // namespace scenes
