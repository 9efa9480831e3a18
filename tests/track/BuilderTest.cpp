/*
 * Checks how the two level builders lay a track: which pieces they spawn, in what order, where
 * each stands and which random draws decide it. Both builders sit on one object, so the pieces of
 * whichever was run are read back as that object's live children. Two tests seed the generator,
 * repeat the expected draws by hand, seed it again and build; the results agree only while the
 * number and order of draws match.
 */
#include "TrackFixture.h"

#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "scenes/track/TrackTemplates.h"
#include "scenes/world/WorldTemplates.h"
#include "track/RewardLevel.h"
#include "track/Substance.h"
#include "track/SubstanceManager.h"

#include <cmath>
#include <string>
#include <vector>

using namespace engine;

namespace {

// The normal builder with its segment count pinned.
class PinnedManager : public SubstanceManager {
 public:
  int segments = 0;

 protected:
  void InitData() override {
    SubstanceManager::InitData();
    // Set after the base call so that the pinned count is the one left standing; 0 keeps the count
    // the base chose.
    if (segments > 0) maxStructureNum = segments;
  }
};

class PinnedReward : public RewardLevel {
 public:
  int roads = 0;

 protected:
  void InitData() override {
    RewardLevel::InitData();
    if (roads > 0) maxStructureNum = roads;
  }
};

struct Level {
  GameObject* builder = nullptr;
  std::vector<GameObject*> pieces;  // in spawn order
};

class BuilderTest : public TrackTest {
 protected:
  void SetUp() override {
    TrackTest::SetUp();
    track_ = BuildTrackTemplates();
    world_ = BuildWorldTemplates();
    builder_ = GameObject::Create("LevelBuilder");
    normal_ = builder_->AddComponent<PinnedManager>();
    reward_ = builder_->AddComponent<PinnedReward>();
    WireTrackTemplates(track_, normal_, reward_);
    normal_->structureTemplates.assign(world_.structureTemplates.begin(), world_.structureTemplates.end());
  }

  std::vector<GameObject*> Pieces() const {
    std::vector<GameObject*> out;
    for (const auto& c : builder_->children()) {
      // A child whose destruction is requested can still be listed until a later frame, so it is
      // left out and only the current build's pieces count.
      if (!c->destroyRequested()) out.push_back(c.get());
    }
    return out;
  }

  static SubstanceType TypeOf(GameObject* piece) { return piece->GetComponent<Substance>()->type; }
  // Maps angles above 180 to negative ones, so a piece heading along -x reads 270 - 360 = -90.
  static float Yaw(GameObject* piece) {
    float y = piece->transform()->eulerAngles().y;
    return y > 180.0f ? y - 360.0f : y;
  }

  TrackTemplates track_;
  WorldTemplates world_;
  GameObject* builder_ = nullptr;
  PinnedManager* normal_ = nullptr;
  PinnedReward* reward_ = nullptr;
};

}  // namespace

TEST_F(BuilderTest, TurnsAndRotationsBySegmentCount) {
  struct Case {
    int segments;
    int leftTurns, rightTurns;
  };
  // A left turn needs more than 8 segments and a right turn more than 15: 8 is the last count
  // without a turn, 9 the first with a left one, 16 the first with both.
  for (Case c : {Case{8, 0, 0}, Case{9, 1, 0}, Case{16, 1, 1}}) {
    SCOPED_TRACE(c.segments);
    normal_->segments = c.segments;
    normal_->BuildLevel();
    std::vector<GameObject*> pieces = Pieces();
    int left = 0, right = 0, grounds = 0;
    bool heading = false;  // true after the left turn: -x
    for (size_t i = 0; i < pieces.size(); ++i) {
      SubstanceType type = TypeOf(pieces[i]);
      // A turn is spawned with the heading before it.
      EXPECT_NEAR(Yaw(pieces[i]), heading ? -90.0f : 0.0f, 0.01f) << pieces[i]->name();
      if (type == SubstanceType::LeftTurn) {
        ++left;
        EXPECT_EQ(grounds, 4);  // before segment 4, ahead of its straight
        heading = true;
      } else if (type == SubstanceType::RightTurn) {
        ++right;
        EXPECT_EQ(grounds, 8);
        heading = false;
        // The piece after a right turn starts 10.5 further along -x than its end.
        Vector3 end = pieces[i]->GetComponent<Substance>()->GetEndPos();
        EXPECT_TRUE(Approximately(pieces[i + 1]->transform()->position(), end - Vector3(10.5f, 0, 0), 1e-3f));
      }
      if (pieces[i]->name().rfind("Ground", 0) == 0) ++grounds;
    }
    EXPECT_EQ(left, c.leftTurns);
    EXPECT_EQ(right, c.rightTurns);
    EXPECT_EQ(grounds, c.segments);
    Frame();  // the next build starts clean
  }
}

TEST_F(BuilderTest, DrawsHappenInTheirOrderAndPlaceEveryWall) {
  for (uint32_t seed : {1u, 7u, 42u, 1234u}) {
    SCOPED_TRACE(seed);
    // Replay the draws the builder is expected to make.
    Random::InitState(seed);
    // The upper bound is exclusive, as the template indices drawn below need, so this gives 6 to
    // 17 segments.
    int segments = Random::Range(6, 18);
    std::vector<std::string> expected = {"StartPiece(Clone)"};
    std::vector<int> walls;
    for (int i = 0; i < segments; ++i) {
      if (i == 8 && segments > 15) expected.push_back("RightTurn(Clone)");
      else if (i == 4 && segments > 8) expected.push_back("LeftTurn(Clone)");
      // One of 1 to 9, so a straight comes in 5 cases of 9. This draw is made either way, while
      // the bridge index below is drawn only when a bridge comes.
      if (Random::Range(1, 10) <= 5) expected.push_back("Straight(Clone)");
      if (Random::Range(1, 10) <= 5) {
        int b = Random::Range(0, static_cast<int>(track_.bridgeTemplates.size()));
        expected.push_back(track_.bridgeTemplates[static_cast<size_t>(b)]->name() + "(Clone)");
      }
      int g = Random::Range(0, static_cast<int>(track_.groundTemplates.size()));
      expected.push_back(track_.groundTemplates[static_cast<size_t>(g)]->name() + "(Clone)");
      walls.push_back(Random::Range(0, static_cast<int>(world_.structureTemplates.size())));
    }
    int diamondDraw = Random::Range(0, 100);
    expected.push_back("FinishLine(Clone)");

    Random::InitState(seed);
    normal_->segments = 0;
    normal_->BuildLevel();
    std::vector<GameObject*> pieces = Pieces();
    std::vector<std::string> names;
    for (GameObject* p : pieces) names.push_back(p->name());
    EXPECT_EQ(names, expected);

    size_t w = 0;
    for (GameObject* p : pieces) {
      if (p->name().rfind("Ground", 0) != 0) continue;
      // The wall is the last child of its ground piece; w moves on only with ground pieces and so
      // stays in step with the drawn walls.
      Transform* wall = p->transform()->GetChild(p->transform()->childCount() - 1);
      EXPECT_EQ(wall->name(), world_.structureTemplates[static_cast<size_t>(walls[w++])]->name() + "(Clone)");
      EXPECT_TRUE(Approximately(wall->localPosition(), Vector3(0, 0, 1)));
    }
    Transform* diamond = pieces.back()->transform()->Find("Diamond");
    ASSERT_NE(diamond, nullptr);
    EXPECT_EQ(diamond->gameObject()->activeSelf(), diamondDraw >= 30) << "draw " << diamondDraw;

    Vector3 finish = pieces.back()->transform()->position();
    // The track runs along z and, after a left turn, along -x, so the two distances add up to its
    // length: a finish at (-40, 0, 100) gives 140.
    EXPECT_NEAR(PlayerData::GetInstance()->CurLevelPathLength, std::fabs(finish.x) + std::fabs(finish.z), 1e-3f);
    Frame();
  }
}

TEST_F(BuilderTest, FinishDiamondIsHiddenBelowThirty) {
  // Find seeds whose last draw is exactly 29 and exactly 30.
  auto lastDraw = [&](uint32_t seed) {
    Random::InitState(seed);
    int segments = Random::Range(6, 18);
    // Leaves out the turns, which draw nothing, and ignores the straight's result, which changes
    // no later draw. The bridge's result counts, since it decides whether an extra index is drawn.
    for (int i = 0; i < segments; ++i) {
      Random::Range(1, 10);
      if (Random::Range(1, 10) <= 5) Random::Range(0, static_cast<int>(track_.bridgeTemplates.size()));
      Random::Range(0, static_cast<int>(track_.groundTemplates.size()));
      Random::Range(0, static_cast<int>(world_.structureTemplates.size()));
    }
    return Random::Range(0, 100);
  };
  for (int wanted : {29, 30}) {
    uint32_t seed = 0;
    while (lastDraw(seed) != wanted) ++seed;
    // The search has moved the generator on, so it is seeded again before the build.
    Random::InitState(seed);
    normal_->BuildLevel();
    Transform* diamond = Pieces().back()->transform()->Find("Diamond");
    ASSERT_NE(diamond, nullptr);
    EXPECT_EQ(diamond->gameObject()->activeSelf(), wanted == 30);
    Frame();
  }
}

TEST_F(BuilderTest, RewardLevelOfTwelveRoadsHasFourteenPiecesAndKeepsThePathLength) {
  PlayerData::GetInstance()->CurLevelPathLength = 55.5f;
  reward_->roads = 12;
  reward_->BuildLevel();
  std::vector<GameObject*> pieces = Pieces();
  // Two pieces more than the roads, and all of them at yaw 0: a reward level has no turns.
  EXPECT_EQ(pieces.size(), 14u);
  for (GameObject* p : pieces) EXPECT_NEAR(Yaw(p), 0.0f, 0.01f);
  EXPECT_EQ(PlayerData::GetInstance()->CurLevelPathLength, 55.5f);
}

TEST_F(BuilderTest, NoLayoutReachesBelowTheFallLineAndPiecesChain) {
  // Seeded once for the whole loop: each level goes on from the last one's draws, so the layouts
  // vary yet repeat on every run.
  Random::InitState(2024);
  for (int level = 0; level < 120; ++level) {
    bool isReward = level % 3 == 0;
    // One branch is cast because the two sibling builder pointers have no common type of their
    // own. Levels 0, 3, 6 and so on are reward levels, 40 of the 120.
    LevelBuilder* b = isReward ? static_cast<LevelBuilder*>(reward_) : normal_;
    normal_->segments = 0;
    reward_->roads = 0;
    b->BuildLevel();
    std::vector<GameObject*> pieces = Pieces();
    for (size_t i = 0; i < pieces.size(); ++i) {
      for (BoxCollider* c : pieces[i]->GetComponentsInChildren<BoxCollider>(true)) {
        if (c->isTrigger()) continue;
        // Only solid boxes count, and their top is what is measured: a box may reach below -2 as
        // long as its top stays above it.
        ASSERT_GT(c->bounds().max().y, -2.0f) << pieces[i]->name() << " in level " << level;
      }
      if (i + 1 < pieces.size()) {
        Vector3 end = pieces[i]->GetComponent<Substance>()->GetEndPos();
        if (TypeOf(pieces[i]) == SubstanceType::RightTurn) end = end - Vector3(10.5f, 0, 0);
        ASSERT_TRUE(Approximately(pieces[i + 1]->transform()->position(), end, 1e-3f)) << pieces[i]->name();
      }
    }
    Frame();
  }
}
