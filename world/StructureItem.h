#pragma once
// A block of a wall: smashed into debris of its own colour when the body
// touches it, which also switches off the wall's trigger volume (no reward).
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

namespace engine {
struct Collision;
}

class StructureItem : public engine::Component {
 public:
  // The resource name of the debris particles.
  static constexpr const char* kSmashResource = "Particle_Smash";

  void OnCollisionEnter(const engine::Collision& collision) override;

 private:
  engine::Routine RemoveAfterCallbacks();
  bool smashed_ = false;
};
