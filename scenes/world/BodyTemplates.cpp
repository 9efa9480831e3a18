/*
 * Builds the twelve wearable bodies as templates, one per call, each picked by its index in a
 * table of names and colours. The root carries the physics: a Rigidbody and one box collider that
 * is the same for every skin. The look hangs on a separate shape child, a rounded box that is
 * coloured from the table and then covered with small meshes. Those meshes are placed by the
 * height chosen for the box, so a shorter body takes its face and markings down with it. The index
 * alone ties a table row to its decorations and its height.
 */
#include "scenes/world/BodyTemplates.h"

#include "engine/core/Resources.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Primitives.h"
#include "game/PlayerData.h"
#include "scenes/kit/SceneKit.h"
#include "world/Player.h"

#include <cmath>
#include <string>

using namespace engine;
using namespace kit;

namespace {

constexpr int kBodyLayer = 8;

// One row of the skin table. The accent has no fixed place: it colours the spots of skin 1, the
// visor of skin 8 and the eyes of skin 10.
struct Skin {
  const char* name;
  Color body;
  Color accent;
  // Selects the Transparent material for the shape; an alpha below 255 in the body colour does not
  // switch the material by itself.
  bool translucent = false;
};

// Row order is fixed by the switch in Decorate and the height test in BuildBody, so moving a row
// gives it another skin's parts. If maxSkinNum grows without a new row here, the extra row has a
// null name, which BuildBody would append to a string.
const Skin kSkins[PlayerData::maxSkinNum] = {
    {"Jelly", Rgb(255, 130, 150), Rgb(255, 255, 255)},          // 0: plain, shiny
    {"Mint", Rgb(120, 225, 190), Rgb(255, 255, 255)},           // 1: spots
    {"Sunny", Rgb(255, 214, 90), Rgb(255, 140, 60)},            // 2: stripes
    {"Berry", Rgb(180, 140, 255), Rgb(255, 190, 230)},          // 3: cat ears
    {"Sky", Rgb(120, 195, 255), Rgb(255, 90, 110)},             // 4: antenna
    {"Peach", Rgb(255, 170, 120), Rgb(110, 200, 90)},           // 5: leaf
    {"Panda", Rgb(250, 250, 250), Rgb(40, 40, 48)},             // 6: panda
    {"Tiger", Rgb(255, 150, 50), Rgb(45, 35, 35)},              // 7: tiger
    {"Robot", Rgb(180, 192, 206), Rgb(70, 230, 255)},           // 8: robot
    {"Royal", Rgb(255, 205, 40), Rgb(230, 40, 80)},             // 9: crown
    {"Ghost", Rgb(196, 204, 255, 215), Rgb(50, 50, 90), true},  // 10: ghost, lilac so it shows on the white track
    {"Galaxy", Rgb(60, 45, 130), Rgb(255, 230, 110)},           // 11: stars and horns
};

// The face, on the body's front (+z): the body meets the start camera with it.
void Face(GameObject* shape, const Meshes& m, float height, const Color& eyes, bool blush) {
  // The features follow the body height: the eyes sit at 0.62 on a full body and at about 0.546 on
  // one 0.88 tall.
  const float y = height * 0.62f;
  for (float x : {-0.2f, 0.2f}) {
    Deco(shape, "Eye", m.feature, eyes, Vector3(x, y, 0.49f), Vector3(0.13f, 0.17f, 0.06f));
    // Centred further out than the eye, 0.52 against 0.49, so the highlight lies in front of it.
    Deco(shape, "Shine", m.feature, Color::white(), Vector3(x + 0.03f, y + 0.04f, 0.52f), Vector3(0.04f, 0.05f, 0.02f),
         Vector3::zero(), "Unlit");
    if (blush) {
      // Scaling x by 1.6 moves the cheeks outward from the eyes, to -0.32 and 0.32.
      Deco(shape, "Blush", m.feature, Rgb(255, 120, 150, 200), Vector3(x * 1.6f, y - 0.14f, 0.49f),
           Vector3(0.14f, 0.07f, 0.03f), Vector3::zero(), "Transparent");
    }
  }
  Deco(shape, "Mouth", m.cube, Rgb(90, 40, 50), Vector3(0.0f, y - 0.16f, 0.5f), Vector3(0.12f, 0.035f, 0.02f));
}

// Stripes round the body, seen from every side.
void Stripes(GameObject* shape, const Meshes& m, const Color& c, float height, int count) {
  for (int i = 0; i < count; ++i) {
    // Spreads the stripes from a quarter to three quarters of the height: a count of 3 gives 0.25,
    // 0.5 and 0.75. The Max keeps a count of 1 from dividing by zero and leaves its stripe at
    // 0.25.
    float y = height * (0.25f + 0.5f * static_cast<float>(i) / static_cast<float>(Mathf::Max(1, count - 1)));
    // A little wider than the 1 x 1 body, so the band stands out from the surface instead of
    // sharing its plane.
    Deco(shape, "Stripe", m.cube, c, Vector3(0.0f, y, 0.0f), Vector3(1.015f, 0.07f, 1.015f));
  }
}

void Ears(GameObject* shape, const Meshes& m, const Color& c, float top, bool round) {
  for (float x : {-0.28f, 0.28f}) {
    if (round) {
      Deco(shape, "Ear", m.sphere, c, Vector3(x, top - 0.02f, 0.0f), Vector3(0.22f, 0.2f, 0.14f));
    } else {
      Deco(shape, "Ear", m.cone, c, Vector3(x, top + 0.04f, 0.0f), Vector3(0.22f, 0.16f, 0.16f));
    }
  }
}

// Adds the parts of one skin to the shape, whose height is h. The row is read before the switch,
// so skin must already be a valid index; the default case then serves 11.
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
        // Back spots have x within 0.22 of the middle and side spots sit at 0.5, so 0.45 separates
        // them. Each spot is flattened along the axis that points out of its face: x on the sides,
        // z on the back.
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
        // The patches lie slightly behind the eyes, 0.485 against 0.49, and tilt opposite ways, so
        // the white eyes show on top of them.
        Deco(shape, "Patch", m.sphere, s.accent, Vector3(x, h * 0.6f, 0.485f), Vector3(0.2f, 0.24f, 0.05f),
             Vector3(0.0f, 0.0f, x < 0 ? -25.0f : 25.0f));
      }
      Face(shape, m, h, Color::white(), false);
      Ears(shape, m, s.accent, h, true);
      // Centred on the body and wider than it, so the band goes round all four sides. It is kept
      // low to stay beneath the mouth.
      Deco(shape, "Band", m.cube, s.accent, Vector3(0.0f, h * 0.3f, 0.0f), Vector3(1.015f, h * 0.22f, 1.015f));
      break;
    case 7:  // tiger: upright stripes on the back and sides, pointed ears
      Face(shape, m, h, dark, false);
      Ears(shape, m, s.body, h, false);
      for (float x : {-0.3f, 0.0f, 0.3f}) {
        Deco(shape, "Stripe", m.cube, s.accent, Vector3(x, h * 0.55f, -0.505f), Vector3(0.07f, h * 0.55f, 0.02f));
      }
      for (float side : {-0.505f, 0.505f}) {
        for (float z : {-0.2f, 0.15f}) {
          Deco(shape, "Stripe", m.cube, s.accent, Vector3(side, h * 0.55f, z), Vector3(0.02f, h * 0.45f, 0.07f));
        }
      }
      break;
    case 8:  // robot: a glowing visor, bolts and an antenna
      // The visor stands in for the face; this skin does not call Face.
      Deco(shape, "Visor", m.cube, s.accent, Vector3(0.0f, h * 0.6f, 0.5f), Vector3(0.7f, 0.16f, 0.03f),
           Vector3::zero(), "Unlit");
      for (float x : {-0.505f, 0.505f}) {
        // Turned 90 degrees about z so that the cylinder's thin axis points out of the side.
        Deco(shape, "Bolt", m.cylinder, Rgb(110, 120, 135), Vector3(x, h * 0.5f, 0.0f), Vector3(0.12f, 0.03f, 0.12f),
             Vector3(0.0f, 0.0f, 90.0f));
      }
      Deco(shape, "Panel", m.cube, Rgb(120, 130, 145), Vector3(0.0f, h * 0.45f, -0.505f), Vector3(0.5f, 0.35f, 0.02f));
      // Set further back than the panel, -0.52 against -0.505, so it is not buried in it.
      Deco(shape, "Light", m.feature, Rgb(255, 70, 70), Vector3(0.0f, h * 0.45f, -0.52f), Vector3(0.09f, 0.09f, 0.03f),
           Vector3::zero(), "Unlit");
      Deco(shape, "Antenna", m.cylinder, Rgb(110, 120, 135), Vector3(0.25f, h + 0.04f, 0.0f),
           Vector3(0.03f, 0.09f, 0.03f));
      break;
    case 9:  // a crown with a gem
      Face(shape, m, h, dark, true);
      Deco(shape, "Crown", m.cylinder, Rgb(255, 230, 120), Vector3(0.0f, h + 0.02f, 0.0f), Vector3(0.5f, 0.05f, 0.5f));
      for (int i = 0; i < 5; ++i) {
        // Five points at 72 degree steps on a circle of radius 0.2. The first is at angle 0,
        // straight ahead on +z, which puts it right behind the gem.
        float a = static_cast<float>(i) * 72.0f * Mathf::Deg2Rad;
        Deco(shape, "Point", m.cone, Rgb(255, 230, 120), Vector3(std::sin(a) * 0.2f, h + 0.07f, std::cos(a) * 0.2f),
             Vector3(0.1f, 0.08f, 0.1f));
      }
      Deco(shape, "Gem", m.star, s.accent, Vector3(0.0f, h + 0.05f, 0.26f), Vector3(0.08f, 0.1f, 0.08f));
      break;
    case 10:  // ghost: see-through, dark eyes, a wavy hem
      Face(shape, m, h, s.accent, false);
      for (int i = 0; i < 4; ++i) {
        // Centres at -0.375, -0.125, 0.125 and 0.375, a spacing equal to each lobe's 0.25 width,
        // so the four span the body's full width.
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
      for (const Vector3& p :
           {Vector3(-0.3f, 0.7f, -0.51f), Vector3(0.25f, 0.35f, -0.51f), Vector3(0.05f, 0.55f, -0.51f),
            Vector3(-0.51f, 0.3f, 0.0f), Vector3(0.51f, 0.65f, 0.2f), Vector3(0.3f, 0.85f, 0.51f)}) {
        // As with the spots, y is a fraction of the height, so 0.85 becomes about 0.75 on this
        // 0.88 body. The 0.51 offsets keep the stars just outside the faces.
        Deco(shape, "Star", m.star, s.accent, Vector3(p.x, p.y * h, p.z), Vector3(0.09f, 0.12f, 0.09f), Vector3::zero(),
             "Unlit");
      }
      break;
  }
}

}  // namespace

namespace scenes {

// The index picks the colours, the parts and the template's name, so skin 0 becomes Body_Jelly and
// renaming a row renames its template. It must lie within the table, and trail must be a real
// object to copy.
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
  rb->SetCollisionDetectionMode(CollisionDetectionMode::ContinuousDynamic);
  // The box is the whole 1 x 1 silhouette, scaled with the shape.
  kit::Box(root, Vector3(0.0f, 0.5f, 0.0f), Vector3::one());

  // Skins with something on top keep it inside the silhouette.
  const bool topped = skin >= 3 && skin != 10;
  // Skins 3 to 9 and 11 get 0.88, leaving 0.12 above the box for ears, crown or horns. The
  // collider stays 1 high either way, so the choice of skin does not change how the body collides.
  const float h = topped ? 0.88f : 1.0f;
  // Made before the trail is added, so the shape comes first among the root's children. The
  // decorations go under the shape, not the root, and leave that order alone.
  GameObject* shape = kit::Child("Shape", root);
  auto mesh = Primitives::RoundedBox(Vector3(1.0f, h, 1.0f), 0.3f, 4, true);
  kit::Visual(shape, mesh, s.body, s.translucent ? "Transparent" : "Standard");
  Decorate(skin, shape, m, h);

  GameObject* t = Instantiate(trail, root->transform());
  t->SetName("SpecialTrail");
  return root;
}

}  // namespace scenes
