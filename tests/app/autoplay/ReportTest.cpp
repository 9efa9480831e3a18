// The run report on the real game scene counts what the game raised: a level
// begun, a wall passed cleanly, a coin picked, a pay-out, a failure and the
// restart, each checked against what the scene shows happened.
#include "tests/support/GameSceneTest.h"

#include "app/autoplay/RunReport.h"
#include "engine/physics/Collider.h"
#include "game/Const.h"
#include "game/GameEvents.h"
#include "world/Player.h"
#include "world/PlayerCtrl.h"
#include "world/Structure.h"

#include <memory>

using namespace engine;

namespace {

class ReportTest : public GameSceneTest {
 protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    report = std::make_unique<autoplay::RunReport>("test", 7u);
    report->Attach();
  }
  void TearDown() override {
    report.reset();
    GameSceneTest::TearDown();
  }

  Player* Body() const { return gc->playerCtrl->curPlayer.get(); }
  // The walls laid for this level, nearest the start first.
  std::vector<Structure*> Walls() const {
    GameObject* builder = gc->transform()->Find("LevelBuilder")->gameObject();
    auto walls = builder->GetComponentsInChildren<Structure>();
    const Vector3 start = Body()->transform()->position();
    std::sort(walls.begin(), walls.end(), [&](Structure* a, Structure* b) {
      return Vector3::Distance(a->transform()->position(), start) <
             Vector3::Distance(b->transform()->position(), start);
    });
    return walls;
  }
  nlohmann::ordered_json Counts() const { return report->ToJson(); }

  std::unique_ptr<autoplay::RunReport> report;
};

}  // namespace

TEST_F(ReportTest, CountsWhatTheLevelDid) {
  StartScene(2);
  auto j = Counts();
  EXPECT_EQ(j["levels"]["started"], 1);
  EXPECT_EQ(j["panels_shown"]["StartPanel"], 1);
  EXPECT_GT(j["level_build_ms"]["max"].get<double>(), 0.0);

  TapAt(Panel("StartPanel")->transform()->Find("TapArea")->gameObject()->GetComponent<RectTransform>());
  Run(1.0f);  // the start hop
  ASSERT_TRUE(gc->hasStart);
  EXPECT_EQ(Counts()["panels_shown"]["MainPanel"], 1);

  // Up to the first wall in the shape that fits its hole, then through it.
  Player* body = Body();
  Structure* wall = Walls().front();
  const float fit = wall->FittingHeight();
  ASSERT_GT(fit, 0.0f);
  Transform* t = body->transform();
  const Vector3 wallAt = wall->transform()->position();
  t->SetPosition(Vector3(wallAt.x, t->position().y, wallAt.z) - t->forward() * 2.5f);
  t->SetLocalScale(Vector3(2.0f - fit, fit, 1.0f));
  const int coinsBefore = PlayerData::GetInstance()->Coin();
  for (int i = 0; i < 120 && !wall->hasColliderExit; ++i) Frames(1);
  ASSERT_TRUE(wall->hasColliderExit) << "the body never left the wall's volume";
  ASSERT_TRUE(wall->gameObject()->GetComponent<Collider>()->enabled()) << "a block was touched";
  j = Counts();
  EXPECT_EQ(j["walls"]["passed_clean"], 1);
  EXPECT_EQ(j["walls"]["hit"], 0);
  EXPECT_EQ(j["walls"]["exploded"], 0);
  // Whatever coins lay on the way: each one the balance gained was counted.
  EXPECT_EQ(j["coins"]["picked"].get<int>(), PlayerData::GetInstance()->Coin() - coinsBefore);

  // Onto a coin still on the track.
  GameObject* coin = nullptr;
  for (Collider* c : gc->transform()->Find("LevelBuilder")->gameObject()->GetComponentsInChildren<Collider>()) {
    if (c->gameObject()->name() == "Coin" && !c->gameObject()->destroyRequested()) coin = c->gameObject();
  }
  ASSERT_NE(coin, nullptr);
  const int picked = j["coins"]["picked"].get<int>();
  const int balance = PlayerData::GetInstance()->Coin();
  const Vector3 coinAt = coin->transform()->position();
  t->SetPosition(Vector3(coinAt.x, t->position().y, coinAt.z));
  Frames(3);
  j = Counts();
  const int gained = PlayerData::GetInstance()->Coin() - balance;
  EXPECT_GE(gained, 1);
  EXPECT_EQ(j["coins"]["picked"].get<int>() - picked, gained);
  EXPECT_EQ(j["coins"]["paid_out"], 0) << "a coin from the track is not a pay-out";

  // A pay-out, then a fall and the same level again.
  gc->GetReward("unit", Const::REWARD_GET150COIN, 0.0f);
  gc->Fail();
  gc->NextLevel();
  j = Counts();
  EXPECT_EQ(j["coins"]["paid_out"], 150);
  EXPECT_EQ(j["coins"]["balance"].get<int>(), j["coins"]["picked"].get<int>() + 150);
  EXPECT_EQ(j["falls"], 1);
  EXPECT_EQ(j["levels"]["started"], 2);
  EXPECT_EQ(j["levels"]["restarted"], 1);
  EXPECT_EQ(j["levels"]["finished"], 0);
  EXPECT_EQ(j["panels_shown"]["RestartPanel"], 1);
}

TEST_F(ReportTest, CountsFinishesSpendingAndSkins) {
  StartScene(6);
  PlayerData* data = PlayerData::GetInstance();
  data->SetCoin(500);
  data->SetCoin(200);
  data->UnlockSkin(3);
  data->UnlockSkin(3);  // owned already: selected again, not unlocked again
  gc->LevelFinish();
  auto j = Counts();
  EXPECT_EQ(j["coins"]["paid_out"], 500);
  EXPECT_EQ(j["coins"]["spent"], 300);
  EXPECT_EQ(j["skins"]["unlocked"], 1);
  EXPECT_EQ(j["skins"]["selected"], 2);
  EXPECT_EQ(j["levels"]["finished"], 1);
  EXPECT_EQ(j["levels"]["reward_finished"], 1);
  EXPECT_EQ(j["level_now"], 7);

  // Detached, it hears nothing more.
  report->Detach();
  GameEvents::LevelFinished.Invoke(7, false);
  EXPECT_EQ(Counts()["levels"]["finished"], 1);
}
