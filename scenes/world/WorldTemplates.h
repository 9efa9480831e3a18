#pragma once
// The templates of the runner and the in-level world: the twelve bodies, the
// walls, the projector, the chase characters, the effects, the UI coin of the
// coin flight and the outline material of passed walls. Build them once per
// scene load, then wire them into the scene's components.
#include "engine/core/GameObject.h"

#include <memory>
#include <vector>

namespace engine {
class Material;
}

class PlayerCtrl;
class ChaseItemManager;
class EffectManager;
class SubstanceManager;

struct WorldTemplates {
  std::vector<engine::GameObject*> playerTemplates;     // skins 0..11
  std::vector<engine::GameObject*> structureTemplates;  // walls, one hole each
  engine::GameObject* projector = nullptr;              // instantiate one into the scene
  std::vector<engine::GameObject*> chaseItems;

  engine::GameObject* CoinGetEffect = nullptr;
  engine::GameObject* StructureExplodeEffect = nullptr;
  engine::GameObject* eggExplodeEffect = nullptr;
  engine::GameObject* diamondGetEffect = nullptr;
  engine::GameObject* chaseItemCollideEffect = nullptr;
  engine::GameObject* specialTrail = nullptr;   // also child 1 of every body
  engine::GameObject* particleSmash = nullptr;  // registered as "Particle_Smash"
  engine::GameObject* CoinTemplate = nullptr;   // a UI image, for EffectManager

  std::shared_ptr<engine::Material> rimOutline;  // what outline copies of passed walls look like
};

// Registers every template with Resources and returns them. Also keeps the
// projector's layer out of the collision matrix (it is only ray-cast).
WorldTemplates BuildWorldTemplates();

// Hands the templates to the scene's components; the projector is
// instantiated into the active scene. Null components are skipped. The
// effect manager's coinIconTrans and coinEffectPos come from the HUD and are
// left to the caller.
void WireWorldTemplates(const WorldTemplates& templates, PlayerCtrl* playerCtrl, SubstanceManager* substanceManager,
                        ChaseItemManager* chaseItemManager, EffectManager* effectManager);
