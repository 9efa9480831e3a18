// Walls: hits and knock-back, clean passes, smashing, explosions, and that
// every wall is decided by the body's shape.
#include "WorldFixture.h"

#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"

using namespace engine;

namespace {

const char* const kWalls[] = {"TallNarrow", "Slit", "FlatWide", "Crawl", "MidTall", "MidWide"};

constexpr RigidbodyConstraints kRunning =
    RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezePositionZ | RigidbodyConstraints::FreezeRotation;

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

