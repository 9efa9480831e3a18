/*
 * Runs the template builders in the order their results depend on, gathers everything in one
 * struct, and then copies it into the scene's components. Building comes first, because the wiring
 * only reads that struct and the player's current skin.
 */
#include "scenes/world/WorldTemplates.h"

#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "game/PlayerData.h"
#include "scenes/kit/ModelKit.h"
#include "scenes/world/BodyTemplates.h"
#include "scenes/world/ChaseTemplates.h"
#include "scenes/world/EffectTemplates.h"
#include "scenes/world/WallTemplates.h"
#include "track/SubstanceManager.h"
#include "world/ChaseItemManager.h"
#include "world/EffectManager.h"
#include "world/PlayerCtrl.h"
#include "world/Structure.h"

using namespace engine;

WorldTemplates BuildWorldTemplates() {
  // The projector's markers are only ever ray-cast: nothing touches them.
  for (int layer = 0; layer < 32; ++layer) Physics::IgnoreLayerCollision(PlayerCtrl::kProjectorLayer, layer, true);

  kit::Meshes m;
  WorldTemplates t;
  // Has to exist before the loop, which passes it to every body.
  t.specialTrail = scenes::BuildSpecialTrail();
  // The position in the list is the skin number; the wiring below looks bodies up by it.
  for (int skin = 0; skin < PlayerData::maxSkinNum; ++skin) {
    t.playerTemplates.push_back(scenes::BuildBody(skin, m, t.specialTrail));
  }
  t.structureTemplates = scenes::BuildWalls(m);
  t.projector = scenes::BuildProjector(m);
  t.chaseItems = scenes::BuildChaseItems(m);
  scenes::BuildEffects(t);
  t.rimOutline = scenes::BuildRimOutline();
  return t;
}

void WireWorldTemplates(const WorldTemplates& t, PlayerCtrl* playerCtrl, SubstanceManager* substanceManager,
                        ChaseItemManager* chaseItemManager, EffectManager* effectManager) {
  // A static member, so it is set even when every component passed in is null.
  Structure::outlineMaterial = t.rimOutline;
  if (playerCtrl != nullptr) {
    playerCtrl->playerTemplates.assign(t.playerTemplates.begin(), t.playerTemplates.end());
    int skin = PlayerData::GetInstance()->CurSkinIndex();
    // An index outside the list falls back to the first body: with twelve bodies, 12 or -1 becomes
    // 0. If the list is empty, curPlayerTemplate is left as it was.
    if (skin < 0 || skin >= static_cast<int>(t.playerTemplates.size())) skin = 0;
    if (!t.playerTemplates.empty()) playerCtrl->curPlayerTemplate = t.playerTemplates[static_cast<size_t>(skin)];
    // The component gets a live copy, not the template, so each call with a player adds another
    // projector to the scene.
    if (t.projector != nullptr) playerCtrl->projector = Instantiate(t.projector)->transform();
  }
  if (substanceManager != nullptr) {
    substanceManager->structureTemplates.assign(t.structureTemplates.begin(), t.structureTemplates.end());
  }
  if (chaseItemManager != nullptr) chaseItemManager->chaseItems.assign(t.chaseItems.begin(), t.chaseItems.end());
  if (effectManager != nullptr) {
    effectManager->CoinGetEffect = t.CoinGetEffect;
    effectManager->StructureExplodeEffect = t.StructureExplodeEffect;
    effectManager->eggExplodeEffect = t.eggExplodeEffect;
    effectManager->diamondGetEffect = t.diamondGetEffect;
    effectManager->chaseItemCollideEffect = t.chaseItemCollideEffect;
    effectManager->CoinTemplate = t.CoinTemplate;
  }
}
