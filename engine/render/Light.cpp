/*
 * Lists lights as they are enabled and drops them when disabled or destroyed, so main() returns
 * the one enabled longest.
 */
#include "engine/render/Light.h"

#include "engine/core/Transform.h"

#include <vector>

namespace engine {

namespace {
std::vector<Light*>& Registry() {
  static auto* all = new std::vector<Light*>();  // outlives lights held in statics
  return *all;
}
}  // namespace

Light* Light::main() { return Registry().empty() ? nullptr : Registry().front(); }

LightState Light::state() const {
  LightState s;
  if (transform()) s.direction = transform()->forward();
  s.color = color;
  s.intensity = intensity;
  s.ambient = ambientColor;
  return s;
}

void Light::OnEnable() {
  if (slot_.registered()) return;
  // A mark of membership, not a position: two listed lights both hold 0, so removal searches by
  // pointer.
  slot_.index = 0;
  Registry().push_back(this);
}

void Light::OnDisable() {
  if (!slot_.registered()) return;
  std::erase(Registry(), this);
  slot_.index = -1;
}

Light::~Light() { Light::OnDisable(); }

}  // namespace engine
