#include "scenes/WorldTemplates.h"

#include "engine/core/Resources.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprites.h"
#include "game/PlayerData.h"
#include "scenes/SceneKit.h"
#include "track/SubstanceManager.h"
#include "world/ChaseItem.h"
#include "world/ChaseItemManager.h"
#include "world/EffectManager.h"
#include "world/Player.h"
#include "world/PlayerCtrl.h"
#include "world/SelfDesrtoy.h"
#include "world/Structure.h"
#include "world/StructureItem.h"

#include <cmath>
#include <string>

using namespace engine;

namespace {

// ---- shared pieces ----

constexpr int kBodyLayer = 8;

// Each component must be within 0 to 255: the casts keep the low eight bits, so 300 would turn
// into 44.
Color Rgb(int r, int g, int b, int a = 255) {
  return Color::FromBytes(static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b),
                          static_cast<uint8_t>(a));
}

// The pose is local, so a part placed under a scaled or turned parent is scaled and turned along
// with it.
GameObject* Part(const std::string& name, GameObject* parent, const Vector3& at, const Vector3& scale = Vector3::one(),
                 const Vector3& euler = Vector3::zero()) {
  GameObject* o = kit::Child(name, parent, at);
  o->transform()->SetLocalScale(scale);
  o->transform()->SetLocalEulerAngles(euler);
  return o;
}

// One set of primitives reused by all the builders, so that equal parts share a mesh and differ
// only in transform and material.
struct Meshes {
  // A radius of 0.5 gives a diameter of 1, so the scale given to Deco reads directly as a size: a
  // scale of 0.13 makes an eye 0.13 wide.
  std::shared_ptr<Mesh> sphere = Primitives::Sphere(0.5f, 16, 10);
  // Eyes, shines and the like, a few pixels across: a third of the triangles
  // and no visible facets at that size.
  std::shared_ptr<Mesh> feature = Primitives::Sphere(0.5f, 10, 6);
  std::shared_ptr<Mesh> cube = Primitives::Box();
  std::shared_ptr<Mesh> cone = Primitives::Cone(0.5f, 1.0f, 12);
  std::shared_ptr<Mesh> cylinder = Primitives::Cylinder(0.5f, 1.0f, 12);
  std::shared_ptr<Mesh> capsule = Primitives::Capsule(0.5f, 2.0f, 12);
  std::shared_ptr<Mesh> star = Primitives::Octahedron(1.0f, 1.0f);
  // Wall blocks: a plain box whose edges the beveled shader rounds, a
  // twenty-fifth of a modelled rounded box's triangles.
  std::shared_ptr<Mesh> block = Primitives::Box(Vector3(0.97f, 0.97f, 0.97f));
  std::shared_ptr<Mesh> quad = Primitives::Quad(1.0f, 1.0f);
};

// A decoration: a mesh at a local pose, in a colour of its own.
MeshRenderer* Deco(GameObject* parent, const std::string& name, const std::shared_ptr<Mesh>& mesh, const Color& color,
                   const Vector3& at, const Vector3& scale, const Vector3& euler = Vector3::zero(),
                   const char* shader = "Standard") {
  return kit::Visual(Part(name, parent, at, scale, euler), mesh, color, shader);
}

// ---- particles ----

struct Burst {
  // The defaults let an effect name just the fields it changes. Designated initialisers must
  // follow the declaration order, so moving a field here breaks the tables in BuildWorldTemplates.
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
  // With no steady rate, all the particles come from the single burst at time zero.
  ps->rateOverTime = 0.0f;
  ps->bursts = {ParticleBurst{0.0f, b.count}};
  ps->startLifetime = b.lifetime;
  ps->startSpeed = b.speed;
  ps->startSize = b.size;
  ps->startVariation = 0.4f;
  // The start colour stays white because the tint is carried by the material created below, which
  // keeps the colour in one place.
  ps->startColor = Color::white();
  ps->gravityModifier = b.gravity;
  ps->direction = b.direction;
  ps->spreadAngle = b.spread;
  ps->shapeRadius = b.radius;
  ps->sizeOverLifetime = Vector2(1.0f, 0.3f);
  o->AddComponent<ParticleSystemRenderer>()->SetSharedMaterial(Material::Create(b.shader, b.color));
  return ps;
}

// The particle system sits on the root itself here, while LayeredEffect puts its systems on
// children and leaves the root without one.
GameObject* EffectTemplate(const std::string& name, const Burst& b) {
  GameObject* root = Resources::CreateTemplate(name);
  AddBurst(root, b);
  return root;
}

// An effect of several bursts, one per direct child.
GameObject* LayeredEffect(const std::string& name, const std::vector<std::pair<std::string, Burst>>& layers) {
  // Each layer needs a system and a material of its own, because shader, colour and lifetime
  // differ between layers. Playing the effect therefore means playing the children.
  GameObject* root = Resources::CreateTemplate(name);
  for (const auto& [layer, b] : layers) AddBurst(kit::Child(layer, root), b);
  return root;
}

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
  // Backwards and a little up: the body's front is +z, so the particles stream out behind it.
  ps->direction = Vector3(0.0f, 0.4f, -1.0f);
  ps->spreadAngle = 35.0f;
  ps->shapeRadius = 0.35f;
  ps->sizeOverLifetime = Vector2(1.0f, 0.2f);
  // Fading to zero alpha by the end of a particle's life avoids a visible pop when it disappears.
  ps->alphaOverLifetime = Vector2(0.9f, 0.0f);
  root->AddComponent<ParticleSystemRenderer>()->SetSharedMaterial(
      Material::Create("Particles/Additive", Rgb(255, 150, 230)));
  // Child of the body: its local position is scaled with the shape.
  root->transform()->SetLocalPosition(Vector3(0.0f, 0.5f, -0.3f));
  return root;
}

// ---- bodies ----

struct Skin {
  // Appended to "Body_" to name the template, so it must not be null.
  const char* name;
  Color body;
  Color accent;
  // Selects the "Transparent" shader for the main shape. The alpha in the body colour is meant to
  // go with it, as in the Ghost entry with 190.
  bool translucent = false;
};

const Skin kSkins[PlayerData::maxSkinNum] = {
    {"Jelly", Rgb(255, 130, 150), Rgb(255, 255, 255)},       // 0: plain, shiny
    {"Mint", Rgb(120, 225, 190), Rgb(255, 255, 255)},        // 1: spots
    {"Sunny", Rgb(255, 214, 90), Rgb(255, 140, 60)},         // 2: stripes
    {"Berry", Rgb(180, 140, 255), Rgb(255, 190, 230)},       // 3: cat ears
    {"Sky", Rgb(120, 195, 255), Rgb(255, 90, 110)},          // 4: antenna
    {"Peach", Rgb(255, 170, 120), Rgb(110, 200, 90)},        // 5: leaf
    {"Panda", Rgb(250, 250, 250), Rgb(40, 40, 48)},          // 6: panda
    {"Tiger", Rgb(255, 150, 50), Rgb(45, 35, 35)},           // 7: tiger
    {"Robot", Rgb(180, 192, 206), Rgb(70, 230, 255)},        // 8: robot
    {"Royal", Rgb(255, 205, 40), Rgb(230, 40, 80)},          // 9: crown
    {"Ghost", Rgb(196, 204, 255, 215), Rgb(50, 50, 90), true},  // 10: ghost, lilac so it shows on the white track
    {"Galaxy", Rgb(60, 45, 130), Rgb(255, 230, 110)},        // 11: stars and horns
};

// The face, on the body's front (+z): the body meets the start camera with it.
void Face(GameObject* shape, const Meshes& m, float height, const Color& eyes, bool blush) {
  // The face follows the shape's height: the eyes are at 0.62 on a full body and at about 0.546 on
  // one 0.88 high.
  const float y = height * 0.62f;
  for (float x : {-0.2f, 0.2f}) {
    // The centre lies just inside the front face at 0.5, and half the depth of 0.06 brings the eye
    // out to 0.52, so it reads as a low bump.
    Deco(shape, "Eye", m.feature, eyes, Vector3(x, y, 0.49f), Vector3(0.13f, 0.17f, 0.06f));
    // Centred at 0.52, the shine comes out to 0.53 and stays in front of the eye. It is shifted
    // the same way on both eyes, as one light source would do.
    Deco(shape, "Shine", m.feature, Color::white(), Vector3(x + 0.03f, y + 0.04f, 0.52f), Vector3(0.04f, 0.05f, 0.02f),
         Vector3::zero(), "Unlit");
    if (blush) {
      // 1.6 times the eye's offset puts each cheek at 0.32, outside and below its eye.
      Deco(shape, "Blush", m.feature, Rgb(255, 120, 150, 200), Vector3(x * 1.6f, y - 0.14f, 0.49f),
           Vector3(0.14f, 0.07f, 0.03f), Vector3::zero(), "Transparent");
    }
  }
  Deco(shape, "Mouth", m.cube, Rgb(90, 40, 50), Vector3(0.0f, y - 0.16f, 0.5f), Vector3(0.12f, 0.035f, 0.02f));
}

// Stripes round the body, seen from every side.
void Stripes(GameObject* shape, const Meshes& m, const Color& c, float height, int count) {
  for (int i = 0; i < count; ++i) {
    // Spreads the stripes evenly from a quarter to three quarters of the height: three on a body
    // of height 1 land at 0.25, 0.5 and 0.75. The Max avoids a division by zero for a single
    // stripe, which then sits at 0.25.
    float y = height * (0.25f + 0.5f * static_cast<float>(i) / static_cast<float>(Mathf::Max(1, count - 1)));
    // At 1.015 the band is slightly wider than the 1 x 1 body, so it stands out 0.0075 on each
    // side instead of sharing the surface and flickering.
    Deco(shape, "Stripe", m.cube, c, Vector3(0.0f, y, 0.0f), Vector3(1.015f, 0.07f, 1.015f));
  }
}

// Mirrored about the middle of the body; `top` is the height of the shape, not of the whole
// silhouette.
void Ears(GameObject* shape, const Meshes& m, const Color& c, float top, bool round) {
  for (float x : {-0.28f, 0.28f}) {
    if (round) {
      // Sunk a little into the head. With the top at 0.88 the ear reaches 0.96, still below the
      // silhouette's height of 1.
      Deco(shape, "Ear", m.sphere, c, Vector3(x, top - 0.02f, 0.0f), Vector3(0.22f, 0.2f, 0.14f));
    } else {
      Deco(shape, "Ear", m.cone, c, Vector3(x, top + 0.04f, 0.0f), Vector3(0.22f, 0.16f, 0.16f));
    }
  }
}

// Adds the details of one skin to an already built shape of height h. Heights up the body are
// fractions of h and pieces on top use h plus a small offset, so both follow the surface when h
// changes. The table is read before the switch, so the skin must be a valid index even though the
// switch has a default.
void Decorate(int skin, GameObject* shape, const Meshes& m, float h) {
  const Skin& s = kSkins[skin];
  const Color dark = Rgb(35, 30, 40);
  switch (skin) {
    case 0:  // a big glossy highlight
      Face(shape, m, h, dark, true);
      Deco(shape, "Gloss", m.sphere, Rgb(255, 255, 255, 170), Vector3(-0.28f, h * 0.85f, -0.2f),
           Vector3(0.25f, 0.1f, 0.35f), Vector3::zero(), "Transparent");
      break;
    case 1:  // white spots on the back and sides
      Face(shape, m, h, dark, true);
      for (const Vector3& p : {Vector3(-0.22f, 0.3f, -0.5f), Vector3(0.2f, 0.62f, -0.5f), Vector3(0.05f, 0.22f, -0.5f),
                               Vector3(-0.5f, 0.55f, 0.1f), Vector3(0.5f, 0.35f, -0.15f)}) {
        // Spots near x = 0.5 or -0.5 lie on a side face and must be flattened along x; the others
        // lie on the back and are flattened along z. The spot at (-0.5, 0.55, 0.1) is thus 0.04
        // thick in x.
        const bool side = std::fabs(p.x) > 0.45f;
        Deco(shape, "Spot", m.sphere, s.accent, Vector3(p.x, p.y * h, p.z),
             side ? Vector3(0.04f, 0.2f, 0.2f) : Vector3(0.2f, 0.2f, 0.04f));
      }
      break;
    case 2:
      Face(shape, m, h, dark, false);
      Stripes(shape, m, s.accent, h, 3);
      break;
    case 3:
      Face(shape, m, h, dark, true);
      Ears(shape, m, s.body, h, false);
      Deco(shape, "Tail", m.sphere, s.accent, Vector3(0.0f, 0.25f * h, -0.52f), Vector3(0.18f, 0.18f, 0.12f));
      break;
    case 4:  // antenna with a ball
      Face(shape, m, h, dark, false);
      Deco(shape, "Antenna", m.cylinder, dark, Vector3(0.0f, h + 0.03f, 0.0f), Vector3(0.03f, 0.08f, 0.03f));
      Deco(shape, "Ball", m.feature, s.accent, Vector3(0.0f, h + 0.08f, 0.0f), Vector3(0.1f, 0.1f, 0.1f));
      break;
    case 5:  // a leaf on top
      Face(shape, m, h, dark, true);
      Deco(shape, "Stem", m.cylinder, Rgb(120, 80, 40), Vector3(0.0f, h + 0.03f, 0.0f), Vector3(0.04f, 0.07f, 0.04f));
      Deco(shape, "Leaf", m.sphere, s.accent, Vector3(0.1f, h + 0.06f, 0.0f), Vector3(0.22f, 0.05f, 0.12f),
           Vector3(0.0f, 0.0f, 20.0f));
      break;
    case 6:  // panda: patches, round ears, a dark band on the back
      for (float x : {-0.2f, 0.2f}) {
        // The patches reach out to 0.51 while the eyes reach 0.52, so the eyes stay visible on top
        // of them. The opposite tilts turn the lower ends outwards.
        Deco(shape, "Patch", m.sphere, s.accent, Vector3(x, h * 0.6f, 0.485f), Vector3(0.2f, 0.24f, 0.05f),
             Vector3(0.0f, 0.0f, x < 0 ? -25.0f : 25.0f));
      }
      // White eyes here, since the usual dark ones would vanish against the dark patches.
      Face(shape, m, h, Color::white(), false);
      Ears(shape, m, s.accent, h, true);
      // The band ends at 0.41 of the height, about 0.361 on this body, just under the mouth, whose
      // lower edge is at about 0.368.
      Deco(shape, "Band", m.cube, s.accent, Vector3(0.0f, h * 0.3f, 0.0f), Vector3(1.015f, h * 0.22f, 1.015f));
      break;
    case 7:  // tiger: upright stripes on the back and sides, pointed ears
      Face(shape, m, h, dark, false);
      Ears(shape, m, s.body, h, false);
      for (float x : {-0.3f, 0.0f, 0.3f}) {
        // Centred 0.005 outside the back face and 0.02 deep, the stripe is partly embedded and
        // still shows in front of the surface.
        Deco(shape, "Stripe", m.cube, s.accent, Vector3(x, h * 0.55f, -0.505f), Vector3(0.07f, h * 0.55f, 0.02f));
      }
      for (float side : {-0.505f, 0.505f}) {
        // Two stripes per side, thin along x this time because they lie on the side faces.
        for (float z : {-0.2f, 0.15f}) {
          Deco(shape, "Stripe", m.cube, s.accent, Vector3(side, h * 0.55f, z), Vector3(0.02f, h * 0.45f, 0.07f));
        }
      }
      break;
    case 8:  // robot: a glowing visor, bolts and an antenna
      // The visor takes the place of the face, so Face is not called for this skin.
      Deco(shape, "Visor", m.cube, s.accent, Vector3(0.0f, h * 0.6f, 0.5f), Vector3(0.7f, 0.16f, 0.03f),
           Vector3::zero(), "Unlit");
      for (float x : {-0.505f, 0.505f}) {
        // Scale applies before rotation: the 0.03 is the length along the cylinder's axis, and the
        // turn about z lays that axis along x, so the bolt sticks out sideways as a flat disc.
        Deco(shape, "Bolt", m.cylinder, Rgb(110, 120, 135), Vector3(x, h * 0.5f, 0.0f), Vector3(0.12f, 0.03f, 0.12f),
             Vector3(0.0f, 0.0f, 90.0f));
      }
      Deco(shape, "Panel", m.cube, Rgb(120, 130, 145), Vector3(0.0f, h * 0.45f, -0.505f), Vector3(0.5f, 0.35f, 0.02f));
      // Reaches back to -0.535, past the panel's outer surface at -0.515, so the lamp is not
      // buried in it.
      Deco(shape, "Light", m.feature, Rgb(255, 70, 70), Vector3(0.0f, h * 0.45f, -0.52f), Vector3(0.09f, 0.09f, 0.03f),
           Vector3::zero(), "Unlit");
      Deco(shape, "Antenna", m.cylinder, Rgb(110, 120, 135), Vector3(0.25f, h + 0.04f, 0.0f),
           Vector3(0.03f, 0.09f, 0.03f));
      break;
    case 9:  // a crown with a gem
      Face(shape, m, h, dark, true);
      Deco(shape, "Crown", m.cylinder, Rgb(255, 230, 120), Vector3(0.0f, h + 0.02f, 0.0f), Vector3(0.5f, 0.05f, 0.5f));
      for (int i = 0; i < 5; ++i) {
        // Five steps of 72 degrees close the circle. Point 0 is straight ahead at (0, 0.2) and
        // point 1 at about (0.19, 0.06), within the crown's radius of 0.25.
        float a = static_cast<float>(i) * 72.0f * Mathf::Deg2Rad;
        Deco(shape, "Point", m.cone, Rgb(255, 230, 120), Vector3(std::sin(a) * 0.2f, h + 0.07f, std::cos(a) * 0.2f),
             Vector3(0.1f, 0.08f, 0.1f));
      }
      // At 0.26 the gem's centre is just in front of the crown's rim at 0.25, on the same side as
      // the face.
      Deco(shape, "Gem", m.star, s.accent, Vector3(0.0f, h + 0.05f, 0.26f), Vector3(0.08f, 0.1f, 0.08f));
      break;
    case 10:  // ghost: see-through, dark eyes, a wavy hem
      Face(shape, m, h, s.accent, false);
      for (int i = 0; i < 4; ++i) {
        // Gives centres at -0.375, -0.125, 0.125 and 0.375. Each lobe is 0.25 wide, so the four
        // exactly span the body's width of 1.
        float x = -0.375f + 0.25f * static_cast<float>(i);
        Deco(shape, "Hem", m.sphere, s.body, Vector3(x, 0.04f, 0.0f), Vector3(0.25f, 0.12f, 1.0f), Vector3::zero(),
             "Transparent");
      }
      break;
    default:  // 11, galaxy: stars all over and two horns
      Face(shape, m, h, Rgb(255, 255, 255), false);
      for (float x : {-0.3f, 0.3f}) {
        Deco(shape, "Horn", m.cone, Rgb(250, 250, 255), Vector3(x, h + 0.05f, 0.0f), Vector3(0.12f, 0.14f, 0.12f));
      }
      for (const Vector3& p : {Vector3(-0.3f, 0.7f, -0.51f), Vector3(0.25f, 0.35f, -0.51f), Vector3(0.05f, 0.55f, -0.51f),
                               Vector3(-0.51f, 0.3f, 0.0f), Vector3(0.51f, 0.65f, 0.2f), Vector3(0.3f, 0.85f, 0.51f)}) {
        // The y values are fractions of the height, while x or z of 0.51 keeps a star's centre
        // just outside the face it decorates.
        Deco(shape, "Star", m.star, s.accent, Vector3(p.x, p.y * h, p.z), Vector3(0.09f, 0.12f, 0.09f), Vector3::zero(),
             "Unlit");
      }
      break;
  }
}

// Makes the complete body template for one skin: physics and Player on the root, visuals below it,
// and a copy of the trail. The trail template must exist before this runs.
GameObject* BuildBody(int skin, const Meshes& m, GameObject* trail) {
  const Skin& s = kSkins[skin];
  GameObject* root = Resources::CreateTemplate(std::string("Body_") + s.name);
  root->SetLayer(kBodyLayer);
  root->AddComponent<Player>();
  auto* rb = root->AddComponent<Rigidbody>();
  rb->SetMass(1.0f);
  rb->SetUseGravity(true);
  // Steered by the track, not pushed by it; the runner frees only height after a hit.
  rb->SetConstraints(RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezePositionZ |
                     RigidbodyConstraints::FreezeRotation);
  // Continuous detection keeps a fast body from passing through the thin wall blocks between two
  // physics steps.
  rb->SetCollisionDetectionMode(CollisionDetectionMode::ContinuousDynamic);
  // The box is the whole 1 x 1 silhouette, scaled with the shape.
  kit::Box(root, Vector3(0.0f, 0.5f, 0.0f), Vector3::one());

  // Skins with something on top keep it inside the silhouette.
  const bool topped = skin >= 3 && skin != 10;
  // Skins 3 to 9 and 11 get a shape 0.88 high, which leaves 0.12 for ears, crown or horns. The
  // collider keeps its height of 1 either way, so all skins play alike.
  const float h = topped ? 0.88f : 1.0f;
  GameObject* shape = kit::Child("Shape", root);
  // Made per body instead of being kept in Meshes, because its height depends on h.
  auto mesh = Primitives::RoundedBox(Vector3(1.0f, h, 1.0f), 0.3f, 4, true);
  kit::Visual(shape, mesh, s.body, s.translucent ? "Transparent" : "Standard");
  // Decorations become children of the shape, not of the root, so they move with the visible body.
  Decorate(skin, shape, m, h);

  // Each body owns a separate copy, so one body's trail can play without affecting another's.
  GameObject* t = Instantiate(trail, root->transform());
  // Set explicitly so that a lookup by name works whatever name the copy was given.
  t->SetName("SpecialTrail");
  return root;
}

// ---- walls ----

struct HoleKind {
  // Completes the template name after "Wall_", so each kind needs a different one.
  const char* name;
  float width;
  float height;
  Color colors[3];
};

// Every hole stops a neutral 1 x 1 body (one side under 1) and lets through
// a shape on the drag line x + y = 2 with room to spare.
const HoleKind kHoles[] = {
    {"TallNarrow", 0.75f, 1.8f, {Rgb(255, 150, 160), Rgb(255, 190, 170), Rgb(250, 120, 140)}},
    {"Slit", 0.6f, 2.0f, {Rgb(170, 150, 255), Rgb(200, 180, 255), Rgb(140, 130, 240)}},
    {"FlatWide", 1.8f, 0.75f, {Rgb(120, 210, 255), Rgb(160, 230, 255), Rgb(100, 180, 240)}},
    {"Crawl", 2.2f, 0.6f, {Rgb(120, 225, 170), Rgb(170, 240, 190), Rgb(90, 200, 150)}},
    {"MidTall", 0.9f, 1.4f, {Rgb(255, 200, 100), Rgb(255, 225, 140), Rgb(250, 175, 80)}},
    {"MidWide", 1.4f, 0.9f, {Rgb(255, 160, 220), Rgb(255, 195, 235), Rgb(240, 130, 200)}},
};

// The trigger volume and the projector's mark span the whole track.
constexpr float kVolumeHalfWidth = 2.0f;
// The trigger is centred at half this height and made 0.4 taller, so it spans from -0.2 to 2.6 and
// also covers the ground line and the space above the tallest hole.
constexpr float kVolumeHeight = 2.4f;
// The blocks are a slim frame around the hole, so that the follow camera,
// which comes by at a height of 3.11 and 1.9 to the side, looks over and past
// a wall the body has left behind instead of into it.
constexpr float kWallDepth = 0.3f;
// Both the width of the side posts and the thickness of the lintel.
constexpr float kFrame = 0.2f;
// A hole taller than any body needs no lintel: its wall is a low fence with a
// gap, over which a stretched body stands out.
constexpr float kFenceHeight = 0.9f;
// Must exceed half the width of each hole that gets a fence; otherwise the block ranges would run
// backwards and give negative sizes.
constexpr float kFenceHalfWidth = 1.3f;
// The longest side of a block. A smaller value gives more and finer debris, but also more objects
// and colliders per wall.
constexpr float kCell = 0.8f;

// Cuts [a, b] into equal cells no longer than kCell.
std::vector<float> Cuts(float a, float b) {
  // Returns the cell edges, both ends included, so n cells give n + 1 values. From -1.3 to -0.3
  // the length of 1 over 0.8 is 1.25, rounded up to two cells: -1.3, -0.8, -0.3.
  std::vector<float> out;
  // The small subtraction stops rounding noise from adding a cell when the length is an exact
  // multiple of kCell. The Max keeps n at one or more, since the loop below divides by it.
  int n = Mathf::Max(1, static_cast<int>(std::ceil((b - a) / kCell - 1e-4f)));
  // Each edge is computed from the start of the range rather than from the previous edge, so
  // errors do not add up.
  for (int i = 0; i <= n; ++i) out.push_back(a + (b - a) * static_cast<float>(i) / static_cast<float>(n));
  return out;
}

// Builds one wall around its hole, with the hole's bottom centre at the root's origin. The root
// has two children: the "Structure" object with the trigger and the blocks, and the mark that the
// projector's ray looks for.
GameObject* BuildWall(const HoleKind& kind, const Meshes& m) {
  GameObject* root = Resources::CreateTemplate(std::string("Wall_") + kind.name);

  // Its trigger is 1.9 deep, reaching 0.95 from the wall's middle. The blocks reach just 0.15,
  // which leaves 0.8 of margin on both sides.
  GameObject* wall = kit::Child("Structure", root);
  auto* structure = wall->AddComponent<Structure>();
  structure->holeSize = Vector2(kind.width, kind.height);
  wall->SetTag("Structure");
  // The volume reaches past both faces, so the body is wholly out of it when it leaves.
  kit::Box(wall, Vector3(0.0f, kVolumeHeight * 0.5f, 0.0f),
           Vector3(kVolumeHalfWidth * 2.0f, kVolumeHeight + 0.4f, kWallDepth + 1.6f), true);

  // Three materials shared by all blocks of this wall, instead of one per block.
  std::shared_ptr<Material> palette[3];
  for (int i = 0; i < 3; ++i) palette[i] = Material::Create("Standard/Beveled", kind.colors[i]);

  // Keeps counting across all the rectangles, so block names stay unique within the wall and the
  // colour cycle does not restart at each piece.
  int n = 0;
  // One rectangle of the wall's face, cut into blocks.
  auto blocks = [&](float x0, float x1, float y0, float y1) {
    const std::vector<float> xs = Cuts(x0, x1), ys = Cuts(y0, y1);
    // Neighbouring cuts form a cell, hence the loops stop one short of the end. Columns are the
    // outer loop, so blocks are numbered upwards within each column.
    for (size_t ix = 0; ix + 1 < xs.size(); ++ix) {
      for (size_t iy = 0; iy + 1 < ys.size(); ++iy) {
        // Position is the cell's centre and scale its size, which lets a unit mesh and a unit
        // collider fit any cell.
        GameObject* block = Part("Block" + std::to_string(n), wall,
                                 Vector3((xs[ix] + xs[ix + 1]) * 0.5f, (ys[iy] + ys[iy + 1]) * 0.5f, 0.0f),
                                 Vector3(xs[ix + 1] - xs[ix], ys[iy + 1] - ys[iy], kWallDepth));
        // The same tag as the parent, so a tag test gives one answer for the trigger and for the
        // solid blocks.
        block->SetTag("Structure");
        block->AddComponent<StructureItem>();
        kit::Visual(block, m.block, palette[static_cast<size_t>(n) % 3]);
        // The collider fills the whole cell although the mesh is 0.97 of it, so the visible seams
        // are no gaps for collisions.
        kit::Box(block, Vector3::zero(), Vector3::one());
        ++n;
      }
    }
  };
  const float hw = kind.width * 0.5f;
  // The comparison is strict: a hole exactly as high as the largest scale still gets a lintel.
  if (kind.height > Player::maxScale) {
    // For a fenced Slit, 0.6 wide, this range is 1 long and 0.9 high: two columns by two rows, so
    // four blocks of 0.5 x 0.45 on each side.
    blocks(-kFenceHalfWidth, -hw, 0.0f, kFenceHeight);
    blocks(hw, kFenceHalfWidth, 0.0f, kFenceHeight);
  } else {
    const float top = kind.height + kFrame;
    // The posts run up to the full height and the lintel fills just the space between them, so no
    // corner is covered twice. A framed MidWide (1.4 x 0.9) gets two posts of two blocks, each
    // 0.55 high, and a lintel of two blocks 0.7 wide: six in all.
    blocks(-hw - kFrame, -hw, 0.0f, top);
    blocks(hw, hw + kFrame, 0.0f, top);
    blocks(-hw, hw, kind.height, top);
  }

  // What the projector rests on: the hole's bottom centre on the near face,
  // low enough for the ray from the body's base to meet it.
  GameObject* mark = kit::Child("ProjectorMark", root, Vector3(0.0f, 0.0f, -kWallDepth * 0.5f - 0.02f));
  // This layer lets a ray pick out the mark alone; BuildWorldTemplates switches off its collisions
  // with all the layers.
  mark->SetLayer(PlayerCtrl::kProjectorLayer);
  // Centred on the track level, the box spans from -0.6 to 0.6 in height. It is a trigger, and it
  // hangs under the root, apart from the tagged wall.
  kit::Box(mark, Vector3::zero(), Vector3(kVolumeHalfWidth * 2.0f, 1.2f, 0.05f), true);
  return root;
}

// ---- the projector ----

// The outline of a 1 x 1 body (base at the origin) on the wall's face, filled
// with a light veil, turned and stretched like the body every frame.
GameObject* BuildProjector(const Meshes& m) {
  GameObject* root = Resources::CreateTemplate("Projector");
  // A white line inside a dark one reads on pale and bright walls alike.
  const Color edge = Rgb(40, 44, 80, 235);
  const Color line = Rgb(255, 255, 255, 245);
  constexpr float kEdge = 0.1f;
  constexpr float kLine = 0.045f;
  constexpr float kFront = -0.03f;
  Deco(root, "Fill", m.quad, Rgb(255, 255, 255, 90), Vector3(0.0f, 0.5f, kFront + 0.01f), Vector3::one(),
       Vector3::zero(), "Transparent");
  struct Side {
    const char* name;
    Vector3 at;
    bool upright;
  };
  for (const Side& side : {Side{"Left", Vector3(-0.5f, 0.5f, 0.0f), true}, Side{"Right", Vector3(0.5f, 0.5f, 0.0f), true},
                           Side{"Top", Vector3(0.0f, 1.0f, 0.0f), false},
                           Side{"Bottom", Vector3(0.0f, 0.02f, 0.0f), false}}) {
    auto bar = [&](float width) {
      return side.upright ? Vector3(width, 1.0f + width, 0.01f) : Vector3(1.0f + width, width, 0.01f);
    };
    Deco(root, std::string(side.name) + "Edge", m.cube, edge, side.at + Vector3(0.0f, 0.0f, kFront), bar(kEdge),
         Vector3::zero(), "Unlit");
    Deco(root, side.name, m.cube, line, side.at + Vector3(0.0f, 0.0f, kFront - 0.015f), bar(kLine),
         Vector3::zero(), "Unlit");
  }
  root->SetActive(false);
  return root;
}

// ---- chase characters ----

// The root rides 1 unit above the feet (the start and landing points of the
// character's hop are 1 unit above the track); the model hangs below it.
GameObject* ChaseRoot(const std::string& name) {
  GameObject* root = Resources::CreateTemplate(name);
  root->AddComponent<ChaseItem>();
  auto* rb = root->AddComponent<Rigidbody>();
  // Kinematic, so the character is moved by its own code and physics forces do not disturb the
  // hop.
  rb->SetIsKinematic(true);
  rb->SetUseGravity(false);
  // Centred 0.35 above the feet and 0.7 high, the trigger starts exactly at the feet although the
  // root is higher up.
  kit::Box(root, Vector3(0.0f, -ChaseItem::kFootOffset + 0.35f, 0.0f), Vector3(0.6f, 0.7f, 0.6f), true);
  return root;
}

// Shifts the origin down to the feet, so the heights used in the models below are measured from
// the ground.
GameObject* Model(GameObject* root) { return Part("Model", root, Vector3(0.0f, -ChaseItem::kFootOffset, 0.0f)); }

// `apart` is the distance from the middle to one eye, so the eyes are twice that far from each
// other. The depth is 0.6 of the size, which flattens them against the head.
void BeadyEyes(GameObject* model, const Meshes& m, float y, float z, float apart = 0.09f, float size = 0.06f) {
  for (float x : {-apart, apart}) Deco(model, "Eye", m.feature, Rgb(25, 25, 30), Vector3(x, y, z), Vector3(size, size, size * 0.6f));
}

// Each block follows the same pattern: a root with physics, a model holder at foot level,
// decorations in the holder, then the root goes into the list. A new character needs just another
// such block, since WireWorldTemplates copies the whole list.
std::vector<GameObject*> BuildChaseItems(const Meshes& m) {
  std::vector<GameObject*> out;
  {  // a round yellow chick
    GameObject* root = ChaseRoot("Chase_Chick");
    GameObject* model = Model(root);
    Deco(model, "Body", m.sphere, Rgb(255, 225, 80), Vector3(0.0f, 0.25f, 0.0f), Vector3(0.5f, 0.48f, 0.5f));
    // A turn of 90 degrees about x swings the cone's tip from up to forward, towards +z.
    Deco(model, "Beak", m.cone, Rgb(255, 140, 40), Vector3(0.0f, 0.27f, 0.27f), Vector3(0.1f, 0.12f, 0.1f),
         Vector3(90.0f, 0.0f, 0.0f));
    for (float x : {-0.26f, 0.26f}) {
      Deco(model, "Wing", m.sphere, Rgb(255, 200, 60), Vector3(x, 0.22f, -0.02f), Vector3(0.1f, 0.22f, 0.28f));
    }
    Deco(model, "Tuft", m.sphere, Rgb(255, 200, 60), Vector3(0.0f, 0.52f, 0.0f), Vector3(0.08f, 0.12f, 0.08f));
    BeadyEyes(model, m, 0.34f, 0.22f);
    out.push_back(root);
  }
  {  // a white bunny with tall ears
    GameObject* root = ChaseRoot("Chase_Bunny");
    GameObject* model = Model(root);
    Deco(model, "Body", m.sphere, Rgb(250, 248, 245), Vector3(0.0f, 0.22f, 0.0f), Vector3(0.44f, 0.44f, 0.48f));
    for (float x : {-0.09f, 0.09f}) {
      // The opposite signs lean the ears outwards; the pink inner part must use the same angles to
      // stay aligned.
      Deco(model, "Ear", m.sphere, Rgb(250, 248, 245), Vector3(x, 0.55f, -0.02f), Vector3(0.09f, 0.3f, 0.06f),
           Vector3(0.0f, 0.0f, x < 0 ? 8.0f : -8.0f));
      // Reaches 0.025 forward while the white ear ends at 0.01, so the pink shows from the front
      // and stays hidden from behind.
      Deco(model, "EarPink", m.sphere, Rgb(255, 175, 195), Vector3(x, 0.55f, 0.01f), Vector3(0.05f, 0.22f, 0.03f),
           Vector3(0.0f, 0.0f, x < 0 ? 8.0f : -8.0f));
    }
    Deco(model, "Tail", m.sphere, Color::white(), Vector3(0.0f, 0.16f, -0.25f), Vector3(0.14f, 0.14f, 0.14f));
    Deco(model, "Nose", m.feature, Rgb(255, 130, 160), Vector3(0.0f, 0.26f, 0.24f), Vector3(0.06f, 0.04f, 0.04f));
    BeadyEyes(model, m, 0.32f, 0.2f, 0.1f);
    out.push_back(root);
  }
  {  // a flat green frog with big eyes
    GameObject* root = ChaseRoot("Chase_Frog");
    GameObject* model = Model(root);
    Deco(model, "Body", m.sphere, Rgb(110, 200, 90), Vector3(0.0f, 0.16f, 0.0f), Vector3(0.56f, 0.32f, 0.5f));
    for (float x : {-0.14f, 0.14f}) {
      // The frog has raised eyeballs with separate pupils, so it does not use BeadyEyes. The pupil
      // reaches 0.21 in z against the ball's 0.20 and therefore shows.
      Deco(model, "EyeBall", m.sphere, Color::white(), Vector3(x, 0.34f, 0.12f), Vector3(0.16f, 0.16f, 0.16f));
      Deco(model, "Pupil", m.feature, Rgb(25, 25, 30), Vector3(x, 0.35f, 0.19f), Vector3(0.07f, 0.08f, 0.04f));
      Deco(model, "Foot", m.sphere, Rgb(90, 170, 70), Vector3(x * 1.8f, 0.03f, 0.12f), Vector3(0.14f, 0.05f, 0.16f));
    }
    Deco(model, "Belly", m.sphere, Rgb(210, 240, 150), Vector3(0.0f, 0.12f, 0.15f), Vector3(0.34f, 0.18f, 0.22f));
    out.push_back(root);
  }
  {  // a pink piglet with a snout
    GameObject* root = ChaseRoot("Chase_Piglet");
    GameObject* model = Model(root);
    Deco(model, "Body", m.sphere, Rgb(255, 175, 190), Vector3(0.0f, 0.24f, 0.0f), Vector3(0.5f, 0.46f, 0.54f));
    // After the turn the cylinder's axis points forward: 0.06 becomes the thickness, and the front
    // is an oval 0.16 wide and 0.12 high.
    Deco(model, "Snout", m.cylinder, Rgb(255, 140, 165), Vector3(0.0f, 0.22f, 0.27f), Vector3(0.16f, 0.06f, 0.12f),
         Vector3(90.0f, 0.0f, 0.0f));
    for (float x : {-0.13f, 0.13f}) {
      Deco(model, "Ear", m.cone, Rgb(255, 150, 175), Vector3(x, 0.47f, 0.04f), Vector3(0.1f, 0.1f, 0.06f),
           Vector3(0.0f, 0.0f, x < 0 ? 20.0f : -20.0f));
    }
    Deco(model, "Tail", m.sphere, Rgb(255, 150, 175), Vector3(0.0f, 0.26f, -0.28f), Vector3(0.07f, 0.07f, 0.07f));
    BeadyEyes(model, m, 0.33f, 0.22f, 0.1f);
    out.push_back(root);
  }
  {  // a penguin, black and white
    GameObject* root = ChaseRoot("Chase_Penguin");
    GameObject* model = Model(root);
    Deco(model, "Body", m.capsule, Rgb(40, 45, 60), Vector3(0.0f, 0.3f, 0.0f), Vector3(0.42f, 0.3f, 0.4f));
    // The belly reaches 0.22 forward and the body 0.2, so a pale front shows while the back stays
    // dark.
    Deco(model, "Belly", m.sphere, Rgb(250, 250, 250), Vector3(0.0f, 0.26f, 0.1f), Vector3(0.3f, 0.42f, 0.24f));
    Deco(model, "Beak", m.cone, Rgb(255, 160, 40), Vector3(0.0f, 0.42f, 0.22f), Vector3(0.08f, 0.1f, 0.08f),
         Vector3(90.0f, 0.0f, 0.0f));
    for (float x : {-0.12f, 0.12f}) {
      Deco(model, "Foot", m.sphere, Rgb(255, 160, 40), Vector3(x, 0.02f, 0.08f), Vector3(0.12f, 0.04f, 0.14f));
    }
    BeadyEyes(model, m, 0.47f, 0.17f, 0.08f, 0.05f);
    out.push_back(root);
  }
  {  // a tiny grey mouse with round ears
    GameObject* root = ChaseRoot("Chase_Mouse");
    GameObject* model = Model(root);
    Deco(model, "Body", m.sphere, Rgb(175, 175, 190), Vector3(0.0f, 0.18f, 0.0f), Vector3(0.38f, 0.34f, 0.5f));
    for (float x : {-0.14f, 0.14f}) {
      // Just 0.04 deep, so the spheres become round discs that face forward.
      Deco(model, "Ear", m.sphere, Rgb(255, 190, 205), Vector3(x, 0.38f, 0.05f), Vector3(0.16f, 0.16f, 0.04f));
    }
    Deco(model, "Nose", m.feature, Rgb(255, 120, 150), Vector3(0.0f, 0.2f, 0.26f), Vector3(0.05f, 0.05f, 0.05f));
    Deco(model, "Tail", m.cylinder, Rgb(255, 190, 205), Vector3(0.0f, 0.1f, -0.35f), Vector3(0.03f, 0.14f, 0.03f),
         Vector3(70.0f, 0.0f, 0.0f));
    BeadyEyes(model, m, 0.25f, 0.2f, 0.08f, 0.05f);
    out.push_back(root);
  }
  return out;
}

// ---- the UI coin ----

GameObject* BuildFlyingCoin() {
  GameObject* coin = Resources::CreateTemplate("FlyingCoin");
  RectTransform* rt = RectTransform::Of(coin);
  // In canvas units, unlike the world units used by the other templates here.
  rt->SetSizeDelta(Vector2(72.0f, 72.0f));
  auto* image = coin->AddComponent<Image>();
  image->SetSprite(Sprites::Get("coin"));
  image->SetRaycastTarget(false);  // coins in flight never take a tap
  return coin;
}

}  // namespace

// Must run before WireWorldTemplates, which hands out the pointers collected here. The steps
// depend on each other in one place: the trail has to be ready before the bodies, as each body
// copies it.
WorldTemplates BuildWorldTemplates() {
  // The projector's markers are only ever ray-cast: nothing touches them.
  for (int layer = 0; layer < 32; ++layer) Physics::IgnoreLayerCollision(PlayerCtrl::kProjectorLayer, layer, true);

  Meshes m;
  WorldTemplates t;
  t.specialTrail = BuildSpecialTrail();
  // Building in index order makes the position in the list equal to the skin number, which
  // WireWorldTemplates relies on when it picks the current body.
  for (int skin = 0; skin < PlayerData::maxSkinNum; ++skin) t.playerTemplates.push_back(BuildBody(skin, m, t.specialTrail));
  for (const HoleKind& kind : kHoles) t.structureTemplates.push_back(BuildWall(kind, m));
  t.projector = BuildProjector(m);
  t.chaseItems = BuildChaseItems(m);

  // Fields left out keep the Burst defaults, here the additive shader and the spread of 180.
  t.CoinGetEffect = EffectTemplate("CoinGetEffect", {.count = 14, .color = Rgb(255, 215, 80), .speed = 3.0f,
                                                     .lifetime = 0.5f, .size = 0.16f, .gravity = 0.4f});
  // The layers end at different times: the flash after about 0.3 seconds, the chunks after 0.9 and
  // the dust after 1. Whoever removes the effect has to wait for the slowest one.
  t.StructureExplodeEffect = LayeredEffect(
      "StructureExplodeEffect",
      {{"Chunks", {.count = 26, .color = Rgb(255, 240, 250), .speed = 7.0f, .lifetime = 0.9f, .size = 0.32f,
                   .gravity = 1.2f, .spread = 75.0f, .shader = "Particles", .radius = 1.0f}},
       {"Dust", {.count = 12, .color = Rgb(255, 255, 255, 170), .speed = 1.5f, .lifetime = 1.0f, .size = 0.9f,
                 .shader = "Particles", .radius = 0.8f}},
       {"Flash", {.count = 10, .color = Rgb(255, 230, 120), .speed = 4.5f, .lifetime = 0.3f, .size = 0.45f}}});
  // A burst has a single material colour, so the confetti needs one layer per colour. The three
  // are otherwise equal and together throw 30 pieces, plus 8 bits of shell.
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

  // Named by the constant in StructureItem, so that both sides refer to the same resource name.
  // The particles live about 0.8 seconds, which the removal time below must exceed.
  t.particleSmash = EffectTemplate(StructureItem::kSmashResource,
                                   {.count = 14, .color = Color::white(), .speed = 4.0f, .lifetime = 0.8f,
                                    .size = 0.22f, .gravity = 1.5f, .shader = "Particles", .radius = 0.25f});
  // Nothing else removes the debris: it goes once its burst is over.
  t.particleSmash->AddComponent<SelfDesrtoy>()->exisTime = 1.2f;

  t.CoinTemplate = BuildFlyingCoin();

  // A single material shared through Structure::outlineMaterial, so changing a property at run
  // time affects everything drawn with it.
  t.rimOutline = Material::Create("Toon/RimOutline", Color::white());
  t.rimOutline->name = "RimOutline";
  t.rimOutline->SetFloat("_RimPower", 2.2f);
  t.rimOutline->SetFloat("_RimStrength", 1.8f);
  t.rimOutline->SetFloat("_RimFill", 0.15f);
  return t;
}

// Hands the templates to the managers of a scene. Each manager may be null and is then skipped, so
// a scene can wire just what it has. The lists are replaced rather than extended, but each call
// with a PlayerCtrl creates another projector.
void WireWorldTemplates(const WorldTemplates& t, PlayerCtrl* playerCtrl, SubstanceManager* substanceManager,
                        ChaseItemManager* chaseItemManager, EffectManager* effectManager) {
  // A static member, so it is set once for all walls and does not depend on which managers were
  // passed.
  Structure::outlineMaterial = t.rimOutline;
  if (playerCtrl != nullptr) {
    playerCtrl->playerTemplates.assign(t.playerTemplates.begin(), t.playerTemplates.end());
    int skin = PlayerData::GetInstance()->CurSkinIndex();
    // A stored index outside the list falls back to the first skin: with twelve bodies, both -1
    // and 12 become 0.
    if (skin < 0 || skin >= static_cast<int>(t.playerTemplates.size())) skin = 0;
    // The check is needed even after the fallback, because index 0 does not exist in an empty
    // list.
    if (!t.playerTemplates.empty()) playerCtrl->curPlayerTemplate = t.playerTemplates[static_cast<size_t>(skin)];
    // Unlike the other entries this is a live copy, not a template: there is a single projector,
    // which PlayerCtrl moves itself.
    if (t.projector != nullptr) playerCtrl->projector = Instantiate(t.projector)->transform();
  }
  if (substanceManager != nullptr) {
    substanceManager->structureTemplates.assign(t.structureTemplates.begin(), t.structureTemplates.end());
  }
  if (chaseItemManager != nullptr) chaseItemManager->chaseItems.assign(t.chaseItems.begin(), t.chaseItems.end());
  if (effectManager != nullptr) {
    // Templates are passed on as they are; the effect manager receives pointers and no copies are
    // created here.
    effectManager->CoinGetEffect = t.CoinGetEffect;
    effectManager->StructureExplodeEffect = t.StructureExplodeEffect;
    effectManager->eggExplodeEffect = t.eggExplodeEffect;
    effectManager->diamondGetEffect = t.diamondGetEffect;
    effectManager->chaseItemCollideEffect = t.chaseItemCollideEffect;
    effectManager->CoinTemplate = t.CoinTemplate;
  }
}
