// Walls: hits and knock-back, clean passes, smashing, explosions, and that
// every wall is decided by the body's shape.
#include "WorldFixture.h"

#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/tween/Tweens.h"
#include "track/CameraCtrl.h"
#include "track/Substance.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace engine;

namespace {

const char* const kWalls[] = {"TallNarrow", "Slit", "FlatWide", "Crawl", "MidTall", "MidWide"};

constexpr RigidbodyConstraints kRunning = RigidbodyConstraints::FreezePositionX |
                                          RigidbodyConstraints::FreezePositionZ | RigidbodyConstraints::FreezeRotation;

bool Exploded(const std::vector<GameObject*>& blocks) {
  for (GameObject* b : blocks) {
    if (b->CompareTag("Structure") || b->GetComponent<Rigidbody>() == nullptr) return false;
  }
  return true;
}

int OutlineCopies() {
  int n = 0;
  const Shader* rim = Shader::Find("Toon/RimOutline");
  for (GameObject* o : SceneManager::GetActiveScene()->GetRootGameObjects()) {
    auto* r = o->GetComponent<Renderer>();
    if (r != nullptr && !o->destroyRequested() && r->sharedMaterial() && r->sharedMaterial()->shader() == rim) ++n;
  }
  return n;
}

// Where a ray first enters a box, or infinity when it misses it.
float Enter(const Bounds& b, const Ray& r) {
  float near = 0.0f, far = std::numeric_limits<float>::infinity();
  const Vector3 mn = b.min(), mx = b.max();
  for (int i = 0; i < 3; ++i) {
    const float o = r.origin[i], d = r.direction[i];
    if (std::fabs(d) < 1e-7f) {
      if (o < mn[i] || o > mx[i]) return std::numeric_limits<float>::infinity();
      continue;
    }
    float t0 = (mn[i] - o) / d, t1 = (mx[i] - o) / d;
    if (t0 > t1) std::swap(t0, t1);
    near = std::max(near, t0);
    far = std::min(far, t1);
    if (near > far) return std::numeric_limits<float>::infinity();
  }
  return near;
}

float Nearest(const std::vector<Bounds>& boxes, const Ray& r) {
  float best = std::numeric_limits<float>::infinity();
  for (const Bounds& b : boxes) best = std::min(best, Enter(b, r));
  return best;
}

// An object's box collider in world space (unturned objects only).
Bounds ColliderBox(GameObject* o) {
  auto* box = o->GetComponent<BoxCollider>();
  Bounds out(o->transform()->TransformPoint(box->center()), Vector3::zero());
  for (int i = 0; i < 8; ++i) {
    const Vector3 corner((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f);
    out.Encapsulate(o->transform()->TransformPoint(box->center() + Vector3::Scale(corner, box->size())));
  }
  return out;
}

// What the follow camera shows of a wall the body has just passed.
struct PassedView {
  float cover = 0.0f;   // the share of the screen the wall takes, at worst
  float hidden = 0.0f;  // the share of the body's picture behind the wall, at worst
};

}  // namespace

// The player sees the hole: a neutral body hits every wall, and the shape the
// wall asks for (a drag along x + y = 2) passes it cleanly.
TEST_F(WorldTest, EveryWallStopsANeutralBodyAndPassesTheShapeItAsksFor) {
  for (const char* kind : kWalls) {
    for (bool shaped : {false, true}) {
      SCOPED_TRACE(testing::Message() << kind << (shaped ? " shaped" : " neutral"));
      Ground();
      GameObject* wall = Wall(kind, 6.0f);
      Structure* s = StructureOf(wall);
      const float fit = s->FittingHeight();
      ASSERT_GT(fit, 0.0f);
      // The window has room on both sides, and neutral lies outside it.
      EXPECT_GT(Mathf::Abs(fit - 1.0f), 0.2f);
      Handle<Player> p = Body();
      if (shaped) p->Shift(fit - 1.0f);
      Data()->Energy = 0;
      Run(p.get());
      // A hit stops the body until its recovery.
      bool hit = false;
      RunUntil([&] {
        hit = hit || !p->canMove;
        return hit || p->transform()->position().z > 9.0f;
      });
      EXPECT_EQ(hit, !shaped);
      if (shaped) {
        Frames(2);
        EXPECT_EQ(Data()->Energy, 1);
        EXPECT_TRUE(s->hasColliderExit);
      } else {
        EXPECT_EQ(Data()->Energy, 0);
      }
      TearDown();
      SetUp();
    }
  }
}

// The blocks themselves decide which shapes get through: for each wall, the
// heights on the drag line x + y = 2 whose box misses every block. Tall and
// slit walls want a fully stretched body, flat and crawl walls a fully
// squashed one, and the two middle walls a shape of their own each: six walls,
// four body shapes.
TEST_F(WorldTest, TheSixWallsLetThroughFourDistinctBodyShapes) {
  struct Window {
    const char* kind;
    float low, high;  // the heights that pass
  };
  const Window table[] = {
      {"TallNarrow", 1.25f, 1.6f}, {"Slit", 1.4f, 1.6f},    {"FlatWide", 0.4f, 0.75f},
      {"Crawl", 0.4f, 0.6f},       {"MidTall", 1.1f, 1.4f}, {"MidWide", 0.6f, 0.9f},
  };
  std::vector<std::pair<float, float>> windows;
  for (const Window& w : table) {
    SCOPED_TRACE(w.kind);
    GameObject* wall = Wall(w.kind, 0.0f);
    std::vector<Bounds> blocks;
    for (GameObject* b : Blocks(wall)) blocks.push_back(ColliderBox(b));
    float low = 9.0f, high = -9.0f;
    // Heights between the hundredths, so that none just touches a block.
    for (int i = 0; i < 120; ++i) {
      const float y = Player::minScale + 0.01f * (static_cast<float>(i) + 0.5f);
      const Bounds body(Vector3(0.0f, y * 0.5f, 0.0f), Vector3(2.0f - y, y, 1.0f));
      const bool passes =
          std::none_of(blocks.begin(), blocks.end(), [&](const Bounds& b) { return b.Intersects(body); });
      if (!passes) continue;
      EXPECT_TRUE(high < 0.0f || y - high < 0.02f) << "a second window at " << y;
      low = std::min(low, y);
      high = std::max(high, y);
    }
    EXPECT_NEAR(low, w.low, 0.01f);
    EXPECT_NEAR(high, w.high, 0.01f);
    EXPECT_TRUE(1.0f < low || 1.0f > high) << "a neutral body passes";
    // The shape the wall names is one that gets through.
    const float fit = StructureOf(wall)->FittingHeight();
    EXPECT_GT(fit, low);
    EXPECT_LT(fit, high);
    windows.emplace_back(low, high);
  }
  // The fewest shapes that pass every wall: walls taken by the top of their window.
  std::sort(windows.begin(), windows.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
  int shapes = 0;
  float shape = -1.0f;
  for (const auto& [low, high] : windows) {
    if (shape >= low && shape <= high) continue;
    shape = high;
    ++shapes;
  }
  EXPECT_EQ(shapes, 4);
}

// A neutral body under the lintel of a flat hole touches three blocks at
// once: the first is the hit, the second blows the wall apart.
TEST_F(WorldTest, AHitFreezesThrowsBackAndRecoversAfterThreeTenths) {
  Ground();
  GameObject* wall = Wall("FlatWide", 6.0f);
  const size_t blocks = Blocks(wall).size();
  auto* volume = StructureOf(wall)->GetComponent<Collider>();
  Handle<Player> p = Body();
  Data()->Energy = 5;
  Run(p.get());
  ASSERT_TRUE(RunUntil([&] { return !p->canMove; }));
  const float hitZ = p->transform()->position().z;
  EXPECT_FLOAT_EQ(p->curMoveSpeed, 0.0f);
  EXPECT_EQ(p->rigid->constraints(), RigidbodyConstraints::FreezeAll);
  EXPECT_EQ(Data()->Energy, 0);
  // The touched blocks are smashed and the wall's volume is off: no reward now.
  EXPECT_FALSE(volume->enabled());
  Frames(1);
  const size_t smashed = blocks - Blocks(wall).size();
  EXPECT_EQ(smashed, 3u);
  EXPECT_EQ(CountRoots("Particle_Smash"), 3);
  EXPECT_TRUE(Exploded(Blocks(wall)));
  EXPECT_EQ(CountRoots("StructureExplodeEffect"), 1);

  Seconds(0.22f);
  EXPECT_FALSE(p->canMove);
  Seconds(0.1f);
  EXPECT_TRUE(p->canMove);
  EXPECT_FALSE(p->hasCollideStructure);
  EXPECT_EQ(p->rigid->constraints(), kRunning);
  EXPECT_NEAR(p->transform()->position().z, hitZ - 2.0f, 0.35f);
  EXPECT_FALSE(StructureOf(wall)->hasColliderExit);
  EXPECT_EQ(Data()->Energy, 0);
}

// A wall laid on a ground piece, as the builder lays it (one unit in, turned
// with the piece), blows apart from the piece's own point: the explosion
// stands there and every block flies away from it, forward along the track.
TEST_F(WorldTest, AnExplosionIsCentredOnTheGroundPiece) {
  struct Case {
    const char* name;
    Vector3 at;
    float yaw;
  } cases[] = {{"AlongZ", Vector3(0.0f, 0.0f, 12.0f), 0.0f}, {"AfterALeftTurn", Vector3(-9.0f, 0.0f, 30.0f), -90.0f}};
  for (const Case& c : cases) {
    // TearDown and SetUp below rebuild the templates: read each afresh.
    for (size_t k = 0; k < templates.structureTemplates.size(); ++k) {
      GameObject* tpl = templates.structureTemplates[k];
      SCOPED_TRACE(testing::Message() << c.name << " " << tpl->name());
      GameObject* piece = GameObject::Create("GroundPiece");
      piece->AddComponent<Substance>();
      piece->transform()->SetPositionAndRotation(c.at, Quaternion::Euler(0.0f, c.yaw, 0.0f));
      Transform* pt = piece->transform();
      GameObject* wall = Instantiate(tpl, pt->TransformPoint(Vector3(0.0f, 0.0f, 1.0f)),
                                     pt->rotation() * tpl->transform()->localRotation(), pt);
      std::vector<GameObject*> blocks = Blocks(wall);
      ASSERT_FALSE(blocks.empty());
      std::vector<Vector3> before;
      for (GameObject* b : blocks) before.push_back(b->transform()->position());
      StructureOf(wall)->Explode();
      GameObject* effect = nullptr;
      for (GameObject* r : AllRoots()) {
        if (r->name().rfind("StructureExplodeEffect", 0) == 0 && !r->destroyRequested()) effect = r;
      }
      ASSERT_NE(effect, nullptr);
      EXPECT_LT((effect->transform()->position() - c.at).magnitude(), 1e-3f);
      Frames(3);
      const Vector3 forward = pt->forward();
      for (size_t i = 0; i < blocks.size(); ++i) {
        const Vector3 v = blocks[i]->GetComponent<Rigidbody>()->velocity();
        EXPECT_GT(Vector3::Dot(v, forward), 0.3f) << blocks[i]->name();
        EXPECT_GT(Vector3::Dot(v, before[i] - c.at), 0.0f) << blocks[i]->name();
      }
      TearDown();
      SetUp();
    }
  }
}

TEST_F(WorldTest, ASecondBlockTouchedInTheSameHitExplodesTheWall) {
  GameObject* wall = Wall("MidTall", 6.0f);
  std::vector<GameObject*> blocks = Blocks(wall);
  Handle<Player> p = Body();
  p->OnCollisionEnter(Touch(blocks[0]));
  EXPECT_TRUE(p->hasCollideStructure);
  EXPECT_FALSE(Exploded(blocks));
  p->OnCollisionEnter(Touch(blocks[1]));
  EXPECT_TRUE(Exploded(blocks));
  EXPECT_EQ(CountRoots("StructureExplodeEffect"), 1);
  // Blown-away blocks go 3 s later.
  Seconds(2.9f);
  EXPECT_FALSE(Blocks(wall).empty());
  Seconds(0.2f);
  EXPECT_TRUE(Blocks(wall).empty());
}

TEST_F(WorldTest, InTheSpecialStateWallsExplodeOnEntryOrOnContact) {
  for (bool entryUsedUp : {false, true}) {
    SCOPED_TRACE(entryUsedUp ? "on contact (the entry check was used up)" : "on entry");
    Ground();
    GameObject* wall = Wall("Crawl", 6.0f);
    const std::vector<GameObject*> raw = Blocks(wall);
    std::vector<Handle<GameObject>> blocks(raw.begin(), raw.end());
    StructureOf(wall)->hasCollideEnter = entryUsedUp;
    Data()->IsSpecialState = true;
    Handle<Player> p = Body();
    p->EnterSpecialState();
    Run(p.get());
    bool everHit = false;
    bool exploded = false;
    RunUntil([&] {
      everHit = everHit || p->hasCollideStructure;
      exploded = exploded || (blocks[0] && !blocks[0]->CompareTag("Structure"));
      return p->transform()->position().z > 9.0f;
    });
    EXPECT_TRUE(exploded);
    EXPECT_FALSE(everHit);  // never thrown back
    EXPECT_GT(p->curMoveSpeed, 11.0f);
    EXPECT_EQ(Data()->Energy, 0);  // nothing earned in the special state
    TearDown();
    SetUp();
  }
}

TEST_F(WorldTest, ACleanPassEarnsOnePointAndOneFadingOutlinePerBlock) {
  Ground();
  GameObject* wall = Wall("TallNarrow", 6.0f);
  const int blocks = static_cast<int>(Blocks(wall).size());
  Handle<Player> p = Body();
  p->Shift(StructureOf(wall)->FittingHeight() - 1.0f);
  Run(p.get());
  ASSERT_TRUE(RunUntil([&] { return StructureOf(wall)->hasColliderExit; }));
  EXPECT_EQ(Data()->Energy, 1);
  EXPECT_EQ(OutlineCopies(), blocks);
  EXPECT_EQ(vibrator->pulses(), std::vector<int64_t>{30});
  Seconds(0.45f);
  EXPECT_EQ(OutlineCopies(), blocks);
  Seconds(0.1f);
  EXPECT_EQ(OutlineCopies(), 0);
  EXPECT_EQ(static_cast<int>(Blocks(wall).size()), blocks);  // the wall itself stays
}

TEST_F(WorldTest, OnlyTheFirstReportOfTheVolumeCounts) {
  GameObject* wall = Wall("Slit", 6.0f);
  Structure* s = StructureOf(wall);
  std::vector<GameObject*> blocks = Blocks(wall);
  Handle<Player> p = Body();
  GameObject* runner = GameObject::Create("ChaseLike");
  // Something else reaches the volume first: a later special-state entry does not explode it.
  s->OnTriggerEnter(runner->AddComponent<BoxCollider>());
  Data()->IsSpecialState = true;
  s->OnTriggerEnter(p->GetComponent<Collider>());
  s->OnTriggerStay(p->GetComponent<Collider>());
  EXPECT_FALSE(Exploded(blocks));
  // Leaving in the special state earns nothing, and only the body's exit counts.
  s->OnTriggerExit(runner->GetComponent<Collider>());
  EXPECT_FALSE(s->hasColliderExit);
  s->OnTriggerExit(p->GetComponent<Collider>());
  EXPECT_TRUE(s->hasColliderExit);
  EXPECT_EQ(Data()->Energy, 0);
  EXPECT_EQ(OutlineCopies(), 0);
}

TEST_F(WorldTest, FittingHeightReadsTheHoleInWorldUnits) {
  GameObject* wall = Wall("FlatWide", 6.0f);  // 1.8 wide, 0.75 tall
  Structure* s = StructureOf(wall);
  EXPECT_NEAR(s->FittingHeight(), (0.4f + 0.75f) * 0.5f, 1e-5f);
  wall->transform()->SetLocalScale(Vector3(1.0f, 2.0f, 1.0f));  // now 1.5 tall: any y up to 1.5 fits
  EXPECT_NEAR(s->HoleWorldSize().y, 1.5f, 1e-5f);
  EXPECT_NEAR(s->FittingHeight(), (0.4f + 1.5f) * 0.5f, 1e-5f);
  s->holeSize = Vector2(0.3f, 0.3f);  // nothing on the drag line fits
  EXPECT_EQ(s->FittingHeight(), 0.0f);
}

// A passed wall stays out of the way: following the body from the moment it
// leaves the wall until the camera reaches the wall, in every window shape
// and at both follow distances (a level's, and after a skin change), the
// wall never takes more than a tenth of the screen and more than half of the
// body is always in sight.
TEST_F(WorldTest, APassedWallNeitherHidesTheBodyNorFillsTheScreen) {
  struct Window {
    int w, h;
  };
  const Window windows[] = {{540, 960}, {960, 540}, {800, 600}, {1920, 1080}};
  for (const char* kind : kWalls) {
    for (const Window& win : windows) {
      for (bool skinChanged : {false, true}) {
        SCOPED_TRACE(testing::Message() << kind << " " << win.w << "x" << win.h << (skinChanged ? " far" : " near"));
        Screen::width = win.w;
        Screen::height = win.h;
        GameObject* wall = Wall(kind, 6.0f);
        std::vector<Bounds> blocks;
        float wallNear = std::numeric_limits<float>::infinity(), wallFar = -wallNear;
        for (GameObject* b : Blocks(wall)) {
          blocks.push_back(b->GetComponent<Renderer>()->bounds());
          wallNear = std::min(wallNear, blocks.back().min().z);
          wallFar = std::max(wallFar, blocks.back().max().z);
        }
        Handle<Player> p = Body();
        p->Shift(StructureOf(wall)->FittingHeight() - 1.0f);
        GameObject* eye = GameObject::Create("Camera");
        auto* camera = eye->AddComponent<Camera>();
        auto* follow = eye->AddComponent<CameraCtrl>();
        follow->SetTarget(p->transform());
        Tweens::KillAll();
        if (!skinChanged) follow->ExitSpecialState();
        gc->hasStart = true;

        PassedView worst;
        const float half = ColliderBox(p->gameObject()).extents.z;
        for (float z = wallFar + half + 0.05f;; z += 0.2f) {
          p->transform()->SetPosition(Vector3(0.0f, 0.0f, z));
          for (int i = 0; i < 60; ++i) follow->LateUpdate();
          if (eye->transform()->position().z >= wallNear) break;

          int covered = 0, cells = 0;
          const int cols = 32, rows = 32 * win.h / win.w;
          for (int j = 0; j < rows; ++j) {
            for (int i = 0; i < cols; ++i, ++cells) {
              const Vector3 px((i + 0.5f) * win.w / cols, (j + 0.5f) * win.h / rows, 0.0f);
              if (std::isfinite(Nearest(blocks, camera->ScreenPointToRay(px)))) ++covered;
            }
          }
          worst.cover = std::max(worst.cover, static_cast<float>(covered) / static_cast<float>(cells));

          // Rays through the body's picture on screen: how many meet the wall first.
          const Bounds body = ColliderBox(p->gameObject());
          Vector3 lo(1e9f, 1e9f, 0.0f), hi(-1e9f, -1e9f, 0.0f);
          for (int i = 0; i < 8; ++i) {
            const Vector3 c =
                body.center + Vector3::Scale(body.extents, Vector3((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f,
                                                                   (i & 4) ? 1.0f : -1.0f));
            const Vector3 s = camera->WorldToScreenPoint(c);
            lo = Vector3::Min(lo, s);
            hi = Vector3::Max(hi, s);
          }
          int seen = 0, behind = 0;
          for (int j = 0; j < 24; ++j) {
            for (int i = 0; i < 24; ++i) {
              const Vector3 px(lo.x + (hi.x - lo.x) * (i + 0.5f) / 24.0f, lo.y + (hi.y - lo.y) * (j + 0.5f) / 24.0f,
                               0.0f);
              const Ray ray = camera->ScreenPointToRay(px);
              const float toBody = Enter(body, ray);
              if (!std::isfinite(toBody)) continue;
              ++seen;
              if (Nearest(blocks, ray) < toBody) ++behind;
            }
          }
          ASSERT_GT(seen, 0);
          worst.hidden = std::max(worst.hidden, static_cast<float>(behind) / static_cast<float>(seen));
        }
        EXPECT_LE(worst.cover, 0.1f);
        EXPECT_LE(worst.hidden, 0.5f);
        TearDown();
        SetUp();
      }
    }
  }
}
