#pragma once
// A flat picture of a 3D model seen from its front (+z), for the screens: every
// mesh under the model becomes a UI shape in its material's colour, drawn
// back to front. A shop cell or a card then shows the very body or character
// that runs on the track, its bands, ears and crown included.
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/ui/RectTransform.h"

namespace scenes {

// Draws `model`'s meshes into `area`: `scale` canvas units to one model unit,
// the model's point `centre` at the middle of the area. The shapes take no taps.
void DrawFrontView(engine::RectTransform* area, const engine::Transform* model, const engine::Vector3& centre,
                   float scale);

}  // namespace scenes
