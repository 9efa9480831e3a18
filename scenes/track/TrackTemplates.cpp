#include "scenes/track/TrackTemplates.h"

#include "engine/core/Resources.h"
#include "engine/render/Primitives.h"
#include "scenes/kit/SceneKit.h"
#include "track/RewardLevel.h"
#include "track/Substance.h"
#include "track/SubstanceManager.h"
#include "world/Coin.h"
#include "world/SelfRotate.h"

#include <cmath>
#include <string>

using namespace engine;
using namespace track_templates;

namespace {

constexpr float kSlabThickness = 0.6f;
const Color kCoinGold = Color::FromBytes(255, 200, 60);
const Color kDiamondBlue = Color::FromBytes(120, 220, 255);

GameObject* Piece(const std::string& name, SubstanceType type) {
  GameObject* root = Resources::CreateTemplate(name);
  root->AddComponent<Substance>()->type = type;
  return root;
}

// The ground child of a straight piece: `length` along the track.
GameObject* Ground(GameObject* root, float length, const Color& color, const std::string& name = "Ground") {
  GameObject* g = kit::Child(name, root, Vector3(0.0f, -GroundTop, 0.0f));
  g->transform()->SetLocalRotation(Quaternion::Euler(90.0f, 0.0f, 0.0f));
  kit::Visual(g, kit::GroundSlab(TrackWidth, length, kSlabThickness, GroundTop), color);
  kit::Box(g, Vector3(0.0f, length * 0.5f, kSlabThickness * 0.5f - GroundTop),
           Vector3(TrackWidth, length, kSlabThickness));
  return g;
}

void Coins(GameObject* root, GameObject* coin, float fromZ, float toZ, float step, float x = 0.0f) {
  int i = 0;
  for (float z = fromZ; z <= toZ + 1e-3f; z += step, ++i) {
    GameObject* c = Instantiate(coin, root->transform());
    c->SetName("CoinPickup" + std::to_string(i));
    c->transform()->SetLocalPosition(Vector3(x, 0.6f, z));
  }
}

void Diamond(GameObject* root, GameObject* diamond, const Vector3& at, const std::string& name = "Diamond") {
  GameObject* d = Instantiate(diamond, root->transform());
  d->SetName(name);
  d->transform()->SetLocalPosition(at);
}

GameObject* BuildCoin() {
  GameObject* root = Resources::CreateTemplate("CoinPickup");
  root->AddComponent<Coin>();
  // The trigger stands still facing the run; only the picture spins, so the
  // physics need not move a hundred triggers every step.
  GameObject* body = kit::Child("Coin", root);
  body->transform()->SetLocalRotation(Quaternion::Euler(90.0f, 0.0f, 0.0f));
  kit::Box(body, Vector3::zero(), Vector3(0.7f, 0.2f, 0.7f), true);
  GameObject* model = kit::Child(Coin::kModelName, root);
  model->transform()->SetLocalRotation(Quaternion::Euler(90.0f, 0.0f, 0.0f));
  kit::Visual(model, Primitives::Cylinder(0.32f, 0.08f, 16), kCoinGold);
  return root;
}

GameObject* BuildDiamond() {
  GameObject* d = Resources::CreateTemplate("Diamond");
  kit::Visual(d, Primitives::Octahedron(0.45f, 0.7f), kDiamondBlue);
  kit::Box(d, Vector3::zero(), Vector3(0.6f, 0.8f, 0.6f), true);
  d->AddComponent<SelfRotate>();
  return d;
}

GameObject* BuildStraight(const std::string& name, float length, const Color& color, GameObject* coin) {
  GameObject* root = Piece(name, SubstanceType::Straight);
  Ground(root, length, color);
  Coins(root, coin, 1.5f, length - 1.5f, 1.5f);
  return root;
}

GameObject* BuildGround(const std::string& name, float length, const Color& color, GameObject* coin) {
  GameObject* root = Piece(name, SubstanceType::Straight);
  Ground(root, length, color);
  // The builder stands a wall at z = 1; coins wait behind it.
  Coins(root, coin, 3.5f, length - 1.0f, 1.5f);
  return root;
}

// Two rails over a gap: only a flat, wide body rests on both; a neutral or
// thin one drops between them. Solid ends give room to reshape.
GameObject* BuildBridge(const std::string& name, float railLength, float gap, const Color& color, GameObject* diamond) {
  constexpr float kEnd = 2.0f;
  GameObject* root = Piece(name, SubstanceType::Straight);
  GameObject* g = kit::Child("Bridge", root, Vector3(0.0f, -GroundTop, 0.0f));
  g->SetTag("Bridge");
  g->transform()->SetLocalRotation(Quaternion::Euler(90.0f, 0.0f, 0.0f));
  float railWidth = (TrackWidth - gap) * 0.5f;
  float railX = gap * 0.5f + railWidth * 0.5f;
  float zc = kSlabThickness * 0.5f - GroundTop;
  auto slab = [&](float w, float l) { return kit::GroundSlab(w, l, kSlabThickness, GroundTop); };
  kit::Visual(g,
              kit::Merge({{slab(TrackWidth, kEnd), Vector3::zero()},
                          {slab(railWidth, railLength), Vector3(-railX, kEnd, 0.0f)},
                          {slab(railWidth, railLength), Vector3(railX, kEnd, 0.0f)},
                          {slab(TrackWidth, kEnd), Vector3(0.0f, kEnd + railLength, 0.0f)}}),
              color);
  kit::Box(g, Vector3(0.0f, kEnd * 0.5f, zc), Vector3(TrackWidth, kEnd, kSlabThickness));
  kit::Box(g, Vector3(-railX, kEnd + railLength * 0.5f, zc), Vector3(railWidth, railLength, kSlabThickness));
  kit::Box(g, Vector3(railX, kEnd + railLength * 0.5f, zc), Vector3(railWidth, railLength, kSlabThickness));
  kit::Box(g, Vector3(0.0f, kEnd + railLength + kEnd * 0.5f, zc), Vector3(TrackWidth, kEnd, kSlabThickness));
  // Low, as the coins lie: the flat body the bridge asks for runs through it.
  if (diamond != nullptr) Diamond(root, diamond, Vector3(0.0f, 0.6f, kEnd + railLength * 0.5f));
  return root;
}

// A wide corner plaza: in along +z, out along the turn side for 15.71.
// `side` is -1 for a left turn and +1 for a right one (placed turned by -90,
// so its local +x is the world's +z).
GameObject* BuildTurn(const std::string& name, SubstanceType type, float side, float centre, const Color& color) {
  GameObject* root = Piece(name, type);
  constexpr float kLeg = 15.71f;
  float depth = centre + 3.0f;
  float near = TrackWidth * 0.5f;
  float width = kLeg + near;
  GameObject* plaza = kit::Child("Plaza", root);
  float cx = side * (kLeg - near) * 0.5f;
  kit::Visual(plaza, Primitives::Box(Vector3(width, kSlabThickness, depth)), color);
  plaza->transform()->SetLocalPosition(Vector3(cx, -kSlabThickness * 0.5f, depth * 0.5f));
  kit::Box(plaza, Vector3::zero(), Vector3(width, kSlabThickness, depth));

  GameObject* volume = kit::Child("TurnVolume", root, Vector3(0.0f, 1.0f, 0.6f));
  volume->SetTag(type == SubstanceType::LeftTurn ? "LeftTurn" : "RightTurn");
  kit::Box(volume, Vector3::zero(), Vector3(TrackWidth, 2.0f, 1.0f), true);
  // The ground of the new direction: the runner lines up with its centre line.
  GameObject* lane = kit::Child("Ground", volume, Vector3(side * kLeg * 0.5f, -0.99f, centre - 0.6f));
  kit::Visual(lane, Primitives::Box(Vector3(kLeg, 0.02f, 0.35f)), Color(1.0f, 1.0f, 1.0f, 1.0f));
  return root;
}

GameObject* BuildFinish(const std::string& name, const Color& color, GameObject* diamond) {
  GameObject* root = Piece(name, SubstanceType::Straight);
  Ground(root, 16.0f, color);
  GameObject* volume = kit::Child("FinishVolume", root, Vector3(0.0f, 1.0f, 1.5f));
  volume->SetTag("FinishLine");
  kit::Box(volume, Vector3::zero(), Vector3(TrackWidth, 2.0f, 0.6f), true);
  // An arch of two posts and a chequered beam.
  for (float x : {-1.8f, 1.8f}) {
    GameObject* post = kit::Child("Post", root, Vector3(x, 1.5f, 1.5f));
    kit::Visual(post, Primitives::Box(Vector3(0.25f, 3.0f, 0.25f)), Color::white());
  }
  for (int i = 0; i < 8; ++i) {
    GameObject* tile = kit::Child("Beam", root, Vector3(-1.75f + 0.5f * static_cast<float>(i), 3.1f, 1.5f));
    kit::Visual(tile, Primitives::Box(Vector3(0.5f, 0.4f, 0.2f)), i % 2 ? Color::black() : Color::white());
  }
  if (diamond != nullptr) Diamond(root, diamond, Vector3(0.0f, 1.2f, 4.5f));
  return root;
}

// Reward levels start down a ramp into the coin valley: the one piece that
// ends lower, so no layout ever reaches below the fall line.
GameObject* BuildRamp(const std::string& name, float length, const Color& color) {
  constexpr float kDrop = 1.75f;
  GameObject* root = Piece(name, SubstanceType::DownStraight);
  GameObject* g = kit::Child("Ground", root, Vector3(0.0f, -GroundTop, 0.0f));
  g->transform()->SetLocalRotation(Quaternion::Euler(90.0f, 0.0f, 0.0f));
  // The slab's own z points down the world, so sliding its far end along
  // +z lowers it.
  auto mesh = kit::GroundSlab(TrackWidth, length, kSlabThickness, GroundTop);
  for (Vector3& p : mesh->positions) p.z += p.y / length * kDrop;
  mesh->RecalculateNormals();
  mesh->MarkChanged();
  kit::Visual(g, mesh, color);
  GameObject* incline =
      kit::Child("Incline", g, Vector3(0.0f, length * 0.5f, kSlabThickness * 0.5f - GroundTop + kDrop * 0.5f));
  float angle = std::atan2(kDrop, length) * 57.29578f;
  incline->transform()->SetLocalRotation(Quaternion::Euler(angle, 0.0f, 0.0f));
  kit::Box(incline, Vector3::zero(), Vector3(TrackWidth, std::sqrt(length * length + kDrop * kDrop), kSlabThickness));
  return root;
}

}  // namespace

TrackTemplates BuildTrackTemplates() {
  TrackTemplates t;
  t.coinTemplate = BuildCoin();
  t.diamondTemplate = BuildDiamond();
  GameObject* coin = t.coinTemplate;

  t.startTemplate = Piece("StartPiece", SubstanceType::Straight);
  // Long enough to read the first wall before reaching it.
  Ground(t.startTemplate, 12.0f, Color::FromBytes(235, 235, 245));
  t.straightTemplate = BuildStraight("Straight", 6.0f, kit::Pastel(4), coin);
  t.groundTemplates = {BuildGround("GroundShort", 8.0f, kit::Pastel(0), coin),
                       BuildGround("GroundMid", 10.0f, kit::Pastel(3), coin),
                       BuildGround("GroundLong", 12.0f, kit::Pastel(5), coin)};
  t.bridgeTemplates = {BuildBridge("BridgeNarrowGap", 5.0f, 1.3f, kit::Pastel(1), nullptr),
                       BuildBridge("BridgeLong", 7.0f, 1.3f, kit::Pastel(6), t.diamondTemplate)};
  t.turnTemplates = {BuildTurn("LeftTurn", SubstanceType::LeftTurn, -1.0f, 5.3f, kit::Pastel(2)),
                     BuildTurn("RightTurn", SubstanceType::RightTurn, 1.0f, 5.25f, kit::Pastel(2))};
  t.finishLineTemplate = BuildFinish("FinishLine", Color::FromBytes(250, 250, 250), t.diamondTemplate);

  t.rewardStartTemplate = BuildRamp("RewardStart", 10.0f, Color::FromBytes(255, 236, 150));
  for (int i = 0; i < 3; ++i) {
    GameObject* road = Piece("RewardRoad" + std::to_string(i), SubstanceType::Straight);
    float length = 8.0f + 2.0f * static_cast<float>(i);
    Ground(road, length, kit::Pastel(2 + i * 3));
    // Three lines of coins that weave across the road.
    for (float z = 1.0f; z <= length - 1.0f; z += 1.0f) {
      float x = std::sin(z * 0.7f + static_cast<float>(i)) * 0.9f;
      GameObject* c = Instantiate(coin, road->transform());
      c->transform()->SetLocalPosition(Vector3(x, 0.6f, z));
    }
  }
  for (const auto& name : {"RewardRoad0", "RewardRoad1", "RewardRoad2"}) t.rewardRoads.push_back(Resources::Load(name));
  t.rewardFinishLine = BuildFinish("RewardFinishLine", Color::FromBytes(255, 220, 120), nullptr);
  return t;
}

void WireTrackTemplates(const TrackTemplates& t, SubstanceManager* normal, RewardLevel* reward) {
  if (normal != nullptr) {
    normal->startTemplate = t.startTemplate;
    normal->straightTemplate = t.straightTemplate;
    normal->groundTemplates.assign(t.groundTemplates.begin(), t.groundTemplates.end());
    normal->bridgeTemplates.assign(t.bridgeTemplates.begin(), t.bridgeTemplates.end());
    normal->finishLineTemplate = t.finishLineTemplate;
    normal->turnTemplates.assign(t.turnTemplates.begin(), t.turnTemplates.end());
  }
  if (reward != nullptr) {
    reward->startTemplate = t.rewardStartTemplate;
    reward->rewardRoads.assign(t.rewardRoads.begin(), t.rewardRoads.end());
    reward->finishLine = t.rewardFinishLine;
  }
}
