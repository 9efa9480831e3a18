#pragma once
// The chase characters the body runs after.
#include "engine/core/GameObject.h"
#include "scenes/kit/ModelKit.h"

#include <vector>

namespace scenes {

std::vector<engine::GameObject*> BuildChaseItems(const kit::Meshes& m);

}  // namespace scenes
