#include "scenes/world/WallTemplates.h"

#include "engine/core/Resources.h"
#include "engine/math/Mathf.h"
#include "engine/render/Material.h"
#include "scenes/kit/SceneKit.h"
#include "world/Player.h"
#include "world/PlayerCtrl.h"
#include "world/Structure.h"
#include "world/StructureItem.h"

#include <cmath>
#include <string>

using namespace engine;
using namespace kit;

namespace {

struct HoleKind {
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
constexpr float kVolumeHeight = 2.4f;
// The blocks are a slim frame around the hole, so that the follow camera,
// which comes by at a height of 3.11 and 1.9 to the side, looks over and past
// a wall the body has left behind instead of into it.
constexpr float kWallDepth = 0.3f;
constexpr float kFrame = 0.2f;
// A hole taller than any body needs no lintel: its wall is a low fence with a
// gap, over which a stretched body stands out.
constexpr float kFenceHeight = 0.9f;
constexpr float kFenceHalfWidth = 1.3f;
constexpr float kCell = 0.8f;

// Cuts [a, b] into equal cells no longer than kCell.
std::vector<float> Cuts(float a, float b) {
  std::vector<float> out;
  int n = Mathf::Max(1, static_cast<int>(std::ceil((b - a) / kCell - 1e-4f)));
  for (int i = 0; i <= n; ++i) out.push_back(a + (b - a) * static_cast<float>(i) / static_cast<float>(n));
  return out;
}

GameObject* BuildWall(const HoleKind& kind, const Meshes& m) {
  GameObject* root = Resources::CreateTemplate(std::string("Wall_") + kind.name);

  GameObject* wall = kit::Child("Structure", root);
  auto* structure = wall->AddComponent<Structure>();
  structure->holeSize = Vector2(kind.width, kind.height);
  wall->SetTag("Structure");
  // The volume reaches past both faces, so the body is wholly out of it when it leaves.
  kit::Box(wall, Vector3(0.0f, kVolumeHeight * 0.5f, 0.0f),
           Vector3(kVolumeHalfWidth * 2.0f, kVolumeHeight + 0.4f, kWallDepth + 1.6f), true);

  std::shared_ptr<Material> palette[3];
  for (int i = 0; i < 3; ++i) palette[i] = Material::Create("Standard/Beveled", kind.colors[i]);

  int n = 0;
  // One rectangle of the wall's face, cut into blocks.
  auto blocks = [&](float x0, float x1, float y0, float y1) {
    const std::vector<float> xs = Cuts(x0, x1), ys = Cuts(y0, y1);
    for (size_t ix = 0; ix + 1 < xs.size(); ++ix) {
      for (size_t iy = 0; iy + 1 < ys.size(); ++iy) {
        GameObject* block = Part("Block" + std::to_string(n), wall,
                                 Vector3((xs[ix] + xs[ix + 1]) * 0.5f, (ys[iy] + ys[iy + 1]) * 0.5f, 0.0f),
                                 Vector3(xs[ix + 1] - xs[ix], ys[iy + 1] - ys[iy], kWallDepth));
        block->SetTag("Structure");
        block->AddComponent<StructureItem>();
        kit::Visual(block, m.block, palette[static_cast<size_t>(n) % 3]);
        kit::Box(block, Vector3::zero(), Vector3::one());
        ++n;
      }
    }
  };
  const float hw = kind.width * 0.5f;
  if (kind.height > Player::maxScale) {
    blocks(-kFenceHalfWidth, -hw, 0.0f, kFenceHeight);
    blocks(hw, kFenceHalfWidth, 0.0f, kFenceHeight);
  } else {
    const float top = kind.height + kFrame;
    blocks(-hw - kFrame, -hw, 0.0f, top);
    blocks(hw, hw + kFrame, 0.0f, top);
    blocks(-hw, hw, kind.height, top);
  }

  // What the projector rests on: the hole's bottom centre on the near face,
  // low enough for the ray from the body's base to meet it.
  GameObject* mark = kit::Child("ProjectorMark", root, Vector3(0.0f, 0.0f, -kWallDepth * 0.5f - 0.02f));
  mark->SetLayer(PlayerCtrl::kProjectorLayer);
  kit::Box(mark, Vector3::zero(), Vector3(kVolumeHalfWidth * 2.0f, 1.2f, 0.05f), true);
  return root;
}

}  // namespace

namespace scenes {

std::vector<GameObject*> BuildWalls(const Meshes& m) {
  std::vector<GameObject*> walls;
  for (const HoleKind& kind : kHoles) walls.push_back(BuildWall(kind, m));
  return walls;
}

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
  for (const Side& side :
       {Side{"Left", Vector3(-0.5f, 0.5f, 0.0f), true}, Side{"Right", Vector3(0.5f, 0.5f, 0.0f), true},
        Side{"Top", Vector3(0.0f, 1.0f, 0.0f), false}, Side{"Bottom", Vector3(0.0f, 0.02f, 0.0f), false}}) {
    auto bar = [&](float width) {
      return side.upright ? Vector3(width, 1.0f + width, 0.01f) : Vector3(1.0f + width, width, 0.01f);
    };
    Deco(root, std::string(side.name) + "Edge", m.cube, edge, side.at + Vector3(0.0f, 0.0f, kFront), bar(kEdge),
         Vector3::zero(), "Unlit");
    Deco(root, side.name, m.cube, line, side.at + Vector3(0.0f, 0.0f, kFront - 0.015f), bar(kLine), Vector3::zero(),
         "Unlit");
  }
  root->SetActive(false);
  return root;
}

std::shared_ptr<Material> BuildRimOutline() {
  auto rimOutline = Material::Create("Toon/RimOutline", Color::white());
  rimOutline->name = "RimOutline";
  rimOutline->SetFloat("_RimPower", 2.2f);
  rimOutline->SetFloat("_RimStrength", 1.8f);
  rimOutline->SetFloat("_RimFill", 0.15f);
  return rimOutline;
}

}  // namespace scenes
