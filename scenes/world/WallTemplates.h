#pragma once
// The walls, one hole each, the projector that marks the body on them and the
// outline passed walls wear.
#include "engine/core/GameObject.h"
#include "scenes/kit/ModelKit.h"

#include <memory>
#include <vector>

namespace engine {
class Material;
}

namespace scenes {

std::vector<engine::GameObject*> BuildWalls(const kit::Meshes& m);
// The outline of a 1 x 1 body (base at the origin) on the wall's face, filled
// with a light veil, turned and stretched like the body every frame.
engine::GameObject* BuildProjector(const kit::Meshes& m);
// What outline copies of passed walls look like.
std::shared_ptr<engine::Material> BuildRimOutline();

}  // namespace scenes
