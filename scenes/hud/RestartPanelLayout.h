#pragma once
// The fell-off card.
#include "engine/core/GameObject.h"

namespace scenes {

void BuildRestartPanel(engine::GameObject* panel);

}  // namespace scenes
