#pragma once
// The twelve bodies the runner can wear.
#include "engine/core/GameObject.h"
#include "scenes/kit/ModelKit.h"

namespace scenes {

// Skin `skin`'s body, registered with Resources; `trail` becomes its child 1.
engine::GameObject* BuildBody(int skin, const kit::Meshes& m, engine::GameObject* trail);

}  // namespace scenes
