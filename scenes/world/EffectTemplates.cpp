/*
 * Builds the particle effect templates, the looping trail of the special state and the UI coin.
 * One-shot effects are described as Burst values, which AddBurst turns into a particle system and
 * its renderer, either on the template's root or on one child per layer. BuildEffects stores its
 * results in the WorldTemplates it is given, while the trail is returned on its own because the
 * bodies need it earlier. The particle systems are built with playOnAwake off, so they wait for a
 * call to play them.
 */
#include "scenes/world/EffectTemplates.h"

#include "engine/core/Resources.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprites.h"
#include "scenes/kit/ModelKit.h"
#include "scenes/kit/SceneKit.h"
#include "world/SelfDesrtoy.h"
#include "world/StructureItem.h"

#include <string>

using namespace engine;
using namespace kit;

namespace {

// The settings in which one-shot bursts differ; a field left out keeps its default. The tables
// below use designated initializers, which C++ accepts only in the order of declaration, so moving
// a field here breaks them.
struct Burst {
  int count = 12;
  Color color = Color::white();
  float speed = 3.0f;
  float lifetime = 0.6f;
  float size = 0.2f;
  float gravity = 0.0f;
  float spread = 180.0f;
  Vector3 direction = Vector3::up();
  const char* shader = "Particles/Additive";
  float radius = 0.1f;
};

// A one-shot burst that waits to be played (the effect manager plays it).
ParticleSystem* AddBurst(GameObject* o, const Burst& b) {
  auto* ps = o->AddComponent<ParticleSystem>();
  ps->looping = false;
  ps->playOnAwake = false;
  ps->duration = b.lifetime;
  // No steady stream: all particles come from the single entry at time 0, so a count of 14 gives
  // 14 particles at once.
  ps->rateOverTime = 0.0f;
  ps->bursts = {ParticleBurst{0.0f, b.count}};
  ps->startLifetime = b.lifetime;
  ps->startSpeed = b.speed;
  ps->startSize = b.size;
  ps->startVariation = 0.4f;
  // White leaves the tint to the material below, which is created with the burst's colour.
  ps->startColor = Color::white();
  ps->gravityModifier = b.gravity;
  ps->direction = b.direction;
  ps->spreadAngle = b.spread;
  ps->shapeRadius = b.radius;
  // Particles shrink to 0.3 of their starting size as they age: one that starts at 0.2 ends at
  // 0.06.
  ps->sizeOverLifetime = Vector2(1.0f, 0.3f);
  o->AddComponent<ParticleSystemRenderer>()->SetSharedMaterial(Material::Create(b.shader, b.color));
  return ps;
}

// The single burst sits on the root itself, so a component added to the returned object shares the
// object with the particle system.
GameObject* EffectTemplate(const std::string& name, const Burst& b) {
  GameObject* root = Resources::CreateTemplate(name);
  AddBurst(root, b);
  return root;
}

// An effect of several bursts, one per direct child.
GameObject* LayeredEffect(const std::string& name, const std::vector<std::pair<std::string, Burst>>& layers) {
  // The root carries no particle system of its own; the systems sit one level down, under the
  // names of their layers. An empty list would give a bare root.
  GameObject* root = Resources::CreateTemplate(name);
  for (const auto& [layer, b] : layers) AddBurst(kit::Child(layer, root), b);
  return root;
}

// The only template here without particles: a 72 x 72 UI image showing the coin sprite.
GameObject* BuildFlyingCoin() {
  GameObject* coin = Resources::CreateTemplate("FlyingCoin");
  RectTransform* rt = RectTransform::Of(coin);
  rt->SetSizeDelta(Vector2(72.0f, 72.0f));
  auto* image = coin->AddComponent<Image>();
  image->SetSprite(Sprites::Get("coin"));
  image->SetRaycastTarget(false);  // coins in flight never take a tap
  return coin;
}

}  // namespace

namespace scenes {

// Unlike the bursts, the trail loops and emits steadily. At 45 particles a second, each living
// about 0.55 seconds, roughly 25 are alive at a time. BuildWorldTemplates calls this before it
// builds the bodies, since each of them is handed the trail.
GameObject* BuildSpecialTrail() {
  GameObject* root = Resources::CreateTemplate("SpecialTrail");
  auto* ps = root->AddComponent<ParticleSystem>();
  ps->looping = true;
  ps->playOnAwake = false;
  ps->duration = 1.0f;
  ps->rateOverTime = 45.0f;
  ps->startLifetime = 0.55f;
  ps->startSpeed = 1.2f;
  ps->startSize = 0.28f;
  ps->startVariation = 0.5f;
  // Mostly backward and a little up: 0.4 up for 1 back is about 22 degrees above level.
  ps->direction = Vector3(0.0f, 0.4f, -1.0f);
  ps->spreadAngle = 35.0f;
  ps->shapeRadius = 0.35f;
  ps->sizeOverLifetime = Vector2(1.0f, 0.2f);
  // Fading to zero lets a particle vanish smoothly instead of popping out at the end of its life.
  ps->alphaOverLifetime = Vector2(0.9f, 0.0f);
  root->AddComponent<ParticleSystemRenderer>()->SetSharedMaterial(
      Material::Create("Particles/Additive", Rgb(255, 150, 230)));
  // Child of the body: its local position is scaled with the shape.
  root->transform()->SetLocalPosition(Vector3(0.0f, 0.5f, -0.3f));
  return root;
}

// Fills the effect fields and CoinTemplate, and leaves the other members of `t`, specialTrail
// among them, as they were.
void BuildEffects(WorldTemplates& t) {
  // Tables of bursts, a layer a line: kept as laid out.
  // clang-format off
  t.CoinGetEffect = EffectTemplate("CoinGetEffect", {.count = 14, .color = Rgb(255, 215, 80), .speed = 3.0f,
                                                     .lifetime = 0.5f, .size = 0.16f, .gravity = 0.4f});
  // The layers end at different times: the flash after about 0.3 seconds, the chunks after 0.9 and
  // the dust after 1.0. The flash names no shader and so gets the additive default, while the
  // other two use the plain one.
  t.StructureExplodeEffect = LayeredEffect(
      "StructureExplodeEffect",
      {{"Chunks", {.count = 26, .color = Rgb(255, 240, 250), .speed = 7.0f, .lifetime = 0.9f, .size = 0.32f,
                   .gravity = 1.2f, .spread = 75.0f, .shader = "Particles", .radius = 1.0f}},
       {"Dust", {.count = 12, .color = Rgb(255, 255, 255, 170), .speed = 1.5f, .lifetime = 1.0f, .size = 0.9f,
                 .shader = "Particles", .radius = 0.8f}},
       {"Flash", {.count = 10, .color = Rgb(255, 230, 120), .speed = 4.5f, .lifetime = 0.3f, .size = 0.45f}}});
  // A burst has one colour, so three-coloured confetti takes three layers that are alike in
  // everything else. A change to one of them belongs in all three. With the shell pieces, 38
  // particles fly.
  t.eggExplodeEffect = LayeredEffect(
      "EggExplodeEffect",
      {{"ConfettiPink", {.count = 10, .color = Rgb(255, 120, 170), .speed = 5.0f, .lifetime = 1.2f, .size = 0.14f,
                         .gravity = 0.8f, .spread = 60.0f, .shader = "Particles"}},
       {"ConfettiBlue", {.count = 10, .color = Rgb(110, 190, 255), .speed = 5.0f, .lifetime = 1.2f, .size = 0.14f,
                         .gravity = 0.8f, .spread = 60.0f, .shader = "Particles"}},
       {"ConfettiGold", {.count = 10, .color = Rgb(255, 215, 80), .speed = 5.0f, .lifetime = 1.2f, .size = 0.14f,
                         .gravity = 0.8f, .spread = 60.0f, .shader = "Particles"}},
       {"Shell", {.count = 8, .color = Rgb(255, 250, 235), .speed = 3.0f, .lifetime = 0.9f, .size = 0.25f,
                  .gravity = 1.5f, .spread = 90.0f, .shader = "Particles"}}});
  t.diamondGetEffect = EffectTemplate("DiamondGetEffect", {.count = 18, .color = Rgb(130, 230, 255), .speed = 2.5f,
                                                           .lifetime = 0.7f, .size = 0.2f, .spread = 50.0f});
  // Played turned by (-90, 0, 0), which points its local forward up.
  t.chaseItemCollideEffect = LayeredEffect(
      "ChaseItemCollideEffect",
      {{"Hearts", {.count = 14, .color = Rgb(255, 120, 180), .speed = 3.5f, .lifetime = 0.9f, .size = 0.26f,
                   .gravity = 0.3f, .spread = 45.0f, .direction = Vector3::forward()}},
       {"Sparks", {.count = 16, .color = Rgb(255, 240, 140), .speed = 5.0f, .lifetime = 0.5f, .size = 0.14f,
                   .spread = 180.0f, .direction = Vector3::forward()}}});

  // Registered under StructureItem's own constant, so both sides keep using the same name.
  // WireWorldTemplates does not hand this one out. Its 0.8 second lifetime has to stay below the
  // exisTime of 1.2 set below, or the debris would be cut off in flight.
  t.particleSmash = EffectTemplate(StructureItem::kSmashResource,
                                   {.count = 14, .color = Color::white(), .speed = 4.0f, .lifetime = 0.8f,
                                    .size = 0.22f, .gravity = 1.5f, .shader = "Particles", .radius = 0.25f});
  // clang-format on
  // Nothing else removes the debris: it goes once its burst is over.
  t.particleSmash->AddComponent<SelfDesrtoy>()->exisTime = 1.2f;

  t.CoinTemplate = BuildFlyingCoin();
}

}  // namespace scenes
