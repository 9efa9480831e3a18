/*
 * Builds six animal templates out of coloured primitive meshes and returns them as one list. Each
 * animal starts as a root with the chase component, a kinematic rigidbody and one box, then gets a
 * model child that holds the visible parts. The child is shifted down to the feet, so the part
 * positions are written from the feet up, with the face toward +z and the tail, where there is
 * one, toward -z. No state is kept between calls.
 */
#include "scenes/world/ChaseTemplates.h"

#include "engine/core/Resources.h"
#include "engine/physics/Rigidbody.h"
#include "scenes/kit/SceneKit.h"
#include "world/ChaseItem.h"

#include <string>

using namespace engine;
using namespace kit;

namespace {

// The root rides 1 unit above the feet (the start and landing points of the
// character's hop are 1 unit above the track); the model hangs below it.
GameObject* ChaseRoot(const std::string& name) {
  GameObject* root = Resources::CreateTemplate(name);
  root->AddComponent<ChaseItem>();
  auto* rb = root->AddComponent<Rigidbody>();
  // The character is moved by code: kinematic and without gravity, the body is neither pushed nor
  // dropped by the simulation.
  rb->SetIsKinematic(true);
  rb->SetUseGravity(false);
  // The box is 0.7 high and centred 0.35 above the feet, so it starts exactly at foot level and
  // ends 0.7 above it. One size serves every character, whatever its model looks like.
  kit::Box(root, Vector3(0.0f, -ChaseItem::kFootOffset + 0.35f, 0.0f), Vector3(0.6f, 0.7f, 0.6f), true);
  return root;
}

// Takes back the root's height above the track: y = 0 inside the model is foot level. Moving the
// offset into the parts instead would mean changing every height below.
GameObject* Model(GameObject* root) { return Part("Model", root, Vector3(0.0f, -ChaseItem::kFootOffset, 0.0f)); }

// Places two mirrored eyes at height y and depth z of the model. `apart` is the distance from the
// middle, so the default 0.09 sets the eye centres 0.18 from each other. Eyes are flattened in
// depth to 0.6 of their size, 0.06 becoming 0.036.
void BeadyEyes(GameObject* model, const Meshes& m, float y, float z, float apart = 0.09f, float size = 0.06f) {
  for (float x : {-apart, apart})
    Deco(model, "Eye", m.feature, Rgb(25, 25, 30), Vector3(x, y, z), Vector3(size, size, size * 0.6f));
}

}  // namespace

namespace scenes {

// Each block builds one character in its own scope, so root and model can reuse their names. The
// order of the push_back calls is the order of the returned list, which WireWorldTemplates copies
// unchanged into the chase item manager.
std::vector<GameObject*> BuildChaseItems(const Meshes& m) {
  std::vector<GameObject*> out;
  {  // a round yellow chick
    GameObject* root = ChaseRoot("Chase_Chick");
    GameObject* model = Model(root);
    Deco(model, "Body", m.sphere, Rgb(255, 225, 80), Vector3(0.0f, 0.25f, 0.0f), Vector3(0.5f, 0.48f, 0.5f));
    // The quarter turn about x lays the cone's long axis along +z. Scale applies before the turn,
    // so the y value, 0.12, is the beak's length.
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
      // The sign of the tilt follows the side, so the two ear tips lean away from each other.
      Deco(model, "Ear", m.sphere, Rgb(250, 248, 245), Vector3(x, 0.55f, -0.02f), Vector3(0.09f, 0.3f, 0.06f),
           Vector3(0.0f, 0.0f, x < 0 ? 8.0f : -8.0f));
      // Shares the ear's tilt and centre line but sits 0.03 further forward and is smaller, which
      // leaves a white border around the pink. A change to the ear's angle has to be made here
      // too.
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
      // The frog has its own eyes instead of BeadyEyes: a white ball with the pupil 0.07 in front
      // of its centre, so that the dark spot shows on the ball's face.
      Deco(model, "EyeBall", m.sphere, Color::white(), Vector3(x, 0.34f, 0.12f), Vector3(0.16f, 0.16f, 0.16f));
      Deco(model, "Pupil", m.feature, Rgb(25, 25, 30), Vector3(x, 0.35f, 0.19f), Vector3(0.07f, 0.08f, 0.04f));
      // Feet reuse the eyes' x, spread by 1.8: 0.14 becomes 0.252, near the edge of the 0.56 wide
      // body.
      Deco(model, "Foot", m.sphere, Rgb(90, 170, 70), Vector3(x * 1.8f, 0.03f, 0.12f), Vector3(0.14f, 0.05f, 0.16f));
    }
    Deco(model, "Belly", m.sphere, Rgb(210, 240, 150), Vector3(0.0f, 0.12f, 0.15f), Vector3(0.34f, 0.18f, 0.22f));
    out.push_back(root);
  }
  {  // a pink piglet with a snout
    GameObject* root = ChaseRoot("Chase_Piglet");
    GameObject* model = Model(root);
    Deco(model, "Body", m.sphere, Rgb(255, 175, 190), Vector3(0.0f, 0.24f, 0.0f), Vector3(0.5f, 0.46f, 0.54f));
    // Turned to face forward, the cylinder's y scale is the snout's thickness and its z scale the
    // height: an oval 0.16 wide and 0.12 high.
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
    Deco(model, "Belly", m.sphere, Rgb(250, 250, 250), Vector3(0.0f, 0.26f, 0.1f), Vector3(0.3f, 0.42f, 0.24f));
    Deco(model, "Beak", m.cone, Rgb(255, 160, 40), Vector3(0.0f, 0.42f, 0.22f), Vector3(0.08f, 0.1f, 0.08f),
         Vector3(90.0f, 0.0f, 0.0f));
    for (float x : {-0.12f, 0.12f}) {
      Deco(model, "Foot", m.sphere, Rgb(255, 160, 40), Vector3(x, 0.02f, 0.08f), Vector3(0.12f, 0.04f, 0.14f));
    }
    // Closer and smaller eyes than the defaults, to suit the narrower body.
    BeadyEyes(model, m, 0.47f, 0.17f, 0.08f, 0.05f);
    out.push_back(root);
  }
  {  // a tiny grey mouse with round ears
    GameObject* root = ChaseRoot("Chase_Mouse");
    GameObject* model = Model(root);
    Deco(model, "Body", m.sphere, Rgb(175, 175, 190), Vector3(0.0f, 0.18f, 0.0f), Vector3(0.38f, 0.34f, 0.5f));
    for (float x : {-0.14f, 0.14f}) {
      Deco(model, "Ear", m.sphere, Rgb(255, 190, 205), Vector3(x, 0.38f, 0.05f), Vector3(0.16f, 0.16f, 0.04f));
    }
    Deco(model, "Nose", m.feature, Rgb(255, 120, 150), Vector3(0.0f, 0.2f, 0.26f), Vector3(0.05f, 0.05f, 0.05f));
    // At 70 degrees instead of 90 the tail is not quite level: its rear end hangs lower than the
    // end at the body.
    Deco(model, "Tail", m.cylinder, Rgb(255, 190, 205), Vector3(0.0f, 0.1f, -0.35f), Vector3(0.03f, 0.14f, 0.03f),
         Vector3(70.0f, 0.0f, 0.0f));
    BeadyEyes(model, m, 0.25f, 0.2f, 0.08f, 0.05f);
    out.push_back(root);
  }
  return out;
}

}  // namespace scenes
