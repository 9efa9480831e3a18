// The chase characters: the cycle, placing, catching, turning, and running off the track.
#include "WorldFixture.h"

#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "scenes/track/TrackTemplates.h"
#include "world/ChaseItem.h"
#include "world/ChaseItemManager.h"

#include <algorithm>
#include <set>

using namespace engine;

// These tests drive the manager through the order a level uses: its OnLevelBegin places a clone of
// the current cycle entry as curItem, OnGameStart sends that clone hopping ahead, and its
// OnTriggerEnter handles both being caught and meeting a turn. The cycle sits in the static
// curItems, while progress through it is kept in Data() and the run's flags in gc, so a catch in
// one step decides what the next placing gives. Characters are held through Handle, which reads as
// empty once the object has been destroyed.
class ChaseTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    GameObject* o = GameObject::Create("ChaseItemManager");
    // Kept inactive until the templates are wired, so the manager only becomes active with its
    // characters in place.
    o->SetActive(false);
    manager = o->AddComponent<ChaseItemManager>();
    WireWorldTemplates(templates, nullptr, nullptr, manager, nullptr);
    o->SetActive(true);
    gc->chaseItemManager = manager;
  }

  // A body collider to run into the character with.
  Collider* BodyCollider() {
    // Made on first use and then shared, so repeated catches within a test run into the same body.
    if (!body) body = Body(0, Vector3(0.0f, 0.0f, -3.0f));
    return body->GetComponent<Collider>();
  }

  // Returns a copy, so a test can hold the old cycle and compare it after curItems has been
  // redrawn.
  std::vector<GameObject*> Cycle() const {
    std::vector<GameObject*> out;
    for (const auto& h : ChaseItemManager::curItems) out.push_back(h.get());
    return out;
  }

  ChaseItemManager* manager = nullptr;
  Handle<Player> body;
};

TEST_F(ChaseTest, ACycleIsThreeDistinctCharactersAndIdsFollowTheTemplates) {
  ASSERT_GE(templates.chaseItems.size(), 5u);
  for (size_t i = 0; i < templates.chaseItems.size(); ++i) {
    // Ids start at 1, which leaves 0 free to mean that no character has been collected.
    EXPECT_EQ(templates.chaseItems[i]->GetComponent<ChaseItem>()->id, static_cast<int>(i) + 1);
  }
  std::set<std::vector<GameObject*>> orders;
  for (int draw = 0; draw < 30; ++draw) {
    manager->GetNewThreeOrFourItems(3);
    std::vector<GameObject*> cycle = Cycle();
    ASSERT_EQ(cycle.size(), 3u);
    EXPECT_EQ(std::set<GameObject*>(cycle.begin(), cycle.end()).size(), 3u);
    for (GameObject* c : cycle) {
      EXPECT_NE(std::find(templates.chaseItems.begin(), templates.chaseItems.end(), c), templates.chaseItems.end());
    }
    orders.insert(cycle);
  }
  // Five templates give 5 * 4 * 3 = 60 ordered picks; 30 even draws would show about 24 of them,
  // well above the limit.
  EXPECT_GT(orders.size(), 10u);  // random, not a fixed pick
}

TEST_F(ChaseTest, TheNextCharacterWaitsInFrontOfTheBodyAndHopsAhead) {
  Ground();
  manager->OnLevelBegin();
  ChaseItem* item = manager->curItem.get();
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->gameObject()->name(), Cycle()[0]->name() + "(Clone)");
  EXPECT_EQ(item->transform()->position(), Vector3(0.0f, 1.0f, -1.5f));
  EXPECT_NEAR(item->transform()->eulerAngles().y, 180.0f, 1e-3f);
  EXPECT_FLOAT_EQ(item->maxMoveSpeed, 8.0f);
  EXPECT_FLOAT_EQ(item->turnTime, 1.5f);
  manager->OnGameStart();
  Seconds(0.25f);
  EXPECT_GT(item->transform()->position().y, 1.5f);  // in the air over the body
  EXPECT_FALSE(item->canMove);
  Seconds(0.3f);
  EXPECT_TRUE(item->canMove);
  EXPECT_NEAR(item->transform()->position().z, 5.0f, 0.4f);
  Seconds(1.0f);
  // It runs on at 8 with its feet on the ground.
  EXPECT_NEAR(item->curMoveSpeed, 8.0f, 1e-3f);
  EXPECT_NEAR(item->transform()->position().y, ChaseItem::kFootOffset, 0.02f);
  // From about z = 5, one second at 8 would reach 13; the limit of 12 leaves room for the landing
  // spot and for gaining speed.
  EXPECT_GT(item->transform()->position().z, 12.0f);
}

TEST_F(ChaseTest, CatchingCountsOnlyWhileTheRunIsLive) {
  // The case that must not count runs first, so the index is still 0 when the live case begins.
  for (bool live : {false, true}) {
    SCOPED_TRACE(live ? "run live" : "run not live");
    manager->OnLevelBegin();
    Handle<ChaseItem> item = manager->curItem;
    gc->hasStart = live;
    // Called directly, so the catch doesn't depend on where the two colliders stand.
    item->OnTriggerEnter(BodyCollider());
    Frames(1);
    EXPECT_EQ(!item, live);
    EXPECT_EQ(Data()->CurChaseItemIndex(), live ? 1 : 0);
    EXPECT_EQ(Data()->CurColledctedChaseItemId(), live ? Cycle()[0]->GetComponent<ChaseItem>()->id : 0);
    EXPECT_EQ(CountRoots("ChaseItemCollideEffect"), live ? 1 : 0);
  }
}

TEST_F(ChaseTest, AnUncaughtCharacterIsPlacedAgainAndTheThirdCatchStartsANewCycle) {
  manager->OnLevelBegin();
  Handle<ChaseItem> first = manager->curItem;
  manager->OnLevelBegin();  // not caught: the same character again
  // The replaced clone's handle is checked only after a frame has let its removal take effect.
  Frames(1);
  EXPECT_FALSE(first);
  EXPECT_EQ(manager->curItem->id, Cycle()[0]->GetComponent<ChaseItem>()->id);
  EXPECT_EQ(Data()->CurChaseItemIndex(), 0);

  gc->hasStart = true;
  const std::vector<GameObject*> cycle = Cycle();
  for (int catchNo = 0; catchNo < 3; ++catchNo) {
    // Data goes first, as at the cycle's end it resets the index the manager then places from.
    // After catches one and two it leaves the cycle alone, so entries 0, 1 and 2 come up in turn.
    Data()->OnLevelBegin();
    manager->OnLevelBegin();
    ASSERT_TRUE(manager->curItem);
    EXPECT_EQ(manager->curItem->id, cycle[static_cast<size_t>(catchNo)]->GetComponent<ChaseItem>()->id);
    manager->curItem->OnTriggerEnter(BodyCollider());
    Frames(1);
  }
  EXPECT_EQ(Data()->CurChaseItemIndex(), 3);
  Data()->OnLevelBegin();  // the complete cycle resets and a new one is drawn
  EXPECT_EQ(Data()->CurChaseItemIndex(), 0);
  EXPECT_NE(Cycle(), cycle);
  manager->OnLevelBegin();
  EXPECT_EQ(manager->curItem->id, Cycle()[0]->GetComponent<ChaseItem>()->id);
}

TEST_F(ChaseTest, ATurnOfTheCharacterHoldsBackNewPresses) {
  Ground(-5.0f, 20.0f);
  manager->OnLevelBegin();
  Handle<ChaseItem> item = manager->curItem;
  // Placing leaves the character facing the body at yaw 180. From yaw 0 a left turn ends at 270;
  // from 180 it would end at 90.
  item->transform()->SetRotation(Quaternion::identity());
  gc->canControl = true;
  // Out of the way: only the call below turns the character.
  GameObject* volume = GameObject::Create("TurnVolume");
  volume->transform()->SetPosition(Vector3(40.0f, 0.0f, 40.0f));
  volume->SetTag("LeftTurn");
  GameObject* lane = GameObject::Create("Ground", volume->transform());
  // The lane's own world z of 4, not the volume's 40, is the line the character must end on.
  lane->transform()->SetPosition(Vector3(-7.0f, 0.0f, 4.0f));
  item->OnTriggerEnter(volume->AddComponent<BoxCollider>());
  EXPECT_FALSE(gc->canControl);
  // The two checks straddle turnTime: at 1.45 s presses are still held back, at 1.55 s they are
  // let through.
  Seconds(1.45f);
  EXPECT_FALSE(gc->canControl);
  Seconds(0.1f);
  EXPECT_TRUE(gc->canControl);
  EXPECT_NEAR(item->transform()->eulerAngles().y, 270.0f, 0.5f);
  // After the left turn z is the sideways direction, and lining up with the lane goes on for a
  // while after control returns.
  Seconds(0.55f);
  EXPECT_NEAR(item->transform()->position().z, 4.0f, 1e-3f);
}

// A character running in long frames (a stalled phone, up to 1/3 s) takes a
// real turn piece as at 60 fps: it turns, keeps to the corner plaza and lines
// up with the new lane (z = 15.3).
TEST_F(ChaseTest, EveryFrameTimeTakesTheTurn) {
  for (float dt : {1.0f / 60.0f, 0.1f, 0.2f, 1.0f / 3.0f}) {
    // Long frames meet the turn at different points of their stride.
    for (float start : {0.0f, 0.45f, 1.3f}) {
      SCOPED_TRACE(testing::Message() << "frames of " << dt << " s from z = " << start);
      const TrackTemplates track = BuildTrackTemplates();
      Ground(-5.0f, 10.0f);
      Instantiate(track.turnTemplates.at(0), Vector3(0.0f, 0.0f, 10.0f), Quaternion::identity());
      manager->OnLevelBegin();
      Handle<ChaseItem> item = manager->curItem;
      ASSERT_TRUE(item);
      item->transform()->SetPositionAndRotation(Vector3(0.0f, ChaseItem::kFootOffset, start), Quaternion::identity());
      // Starting at full speed keeps the strides even: at 8, a frame of 1/3 s covers about 2.7
      // units, one of 1/60 s about 0.13.
      item->curMoveSpeed = item->maxMoveSpeed;
      item->canMove = true;
      gc->canControl = true;
      bool turning = false;
      float lowest = item->transform()->position().y;
      // Ends once a turn has begun and control is back, or after 6 simulated seconds, whatever the
      // frame length.
      for (float t = 0.0f; t < 6.0f && !(turning && gc->canControl); t += dt) {
        Frame(dt);
        ASSERT_TRUE(item) << "ran off the track";
        // Stays true once set, so a returned canControl can be told from a turn that has not
        // started yet.
        turning = turning || !gc->canControl;
        lowest = Mathf::Min(lowest, item->transform()->position().y);
      }
      EXPECT_TRUE(turning);
      Seconds(0.6f);
      ASSERT_TRUE(item) << "ran off the track";
      EXPECT_NEAR(item->transform()->eulerAngles().y, 270.0f, 0.5f);
      EXPECT_NEAR(item->transform()->position().z, 15.3f, 0.01f);
      EXPECT_GT(lowest, ChaseItem::kFootOffset - 0.2f) << "dropped off the plaza";
      // Each of the 12 combinations gets a fresh scene; ending on SetUp leaves one for the
      // framework's own TearDown.
      TearDown();
      SetUp();
    }
  }
}

TEST_F(ChaseTest, ACharacterThatRunsOffTheTrackFallsAndIsRemoved) {
  Ground(-5.0f, 8.0f);
  manager->OnLevelBegin();
  Handle<ChaseItem> item = manager->curItem;
  item->transform()->SetPositionAndRotation(Vector3(0.0f, 1.0f, 0.0f), Quaternion::identity());
  item->canMove = true;
  // Half a second at 8 covers at most 4 units, short of the ground's end at z = 8.
  Seconds(0.5f);
  EXPECT_NEAR(item->transform()->position().y, 1.0f, 0.02f);  // still on the ground
  ASSERT_TRUE(RunUntil([&] { return !item; }, 4.0f));
  EXPECT_FALSE(manager->curItem);
  manager->OnGameStart();  // nothing placed any more: nothing happens
}

TEST_F(ChaseTest, ItHopsOverTheGapsOfABridge) {
  // Two rails 1.3 apart with nothing under the middle, as on a bridge.
  Ground(-5.0f, 4.0f);
  for (float x : {-1.075f, 1.075f}) {
    GameObject* rail = GameObject::Create("Rail");
    rail->transform()->SetPosition(Vector3(x, -0.5f, 9.0f));
    // The inner edges lie at 1.075 - 0.425 = 0.65 on either side of the character's line at x = 0.
    // The tops are at height 0, and the rails span z = 4 to 14, joining the two grounds.
    rail->AddComponent<BoxCollider>()->SetSize(Vector3(0.85f, 1.0f, 10.0f));
  }
  Ground(14.0f, 30.0f);
  manager->OnLevelBegin();
  Handle<ChaseItem> item = manager->curItem;
  item->transform()->SetPositionAndRotation(Vector3(0.0f, 1.0f, 0.0f), Quaternion::identity());
  item->canMove = true;
  // Starts above any height expected on the way, so the first check replaces it.
  float lowest = 10.0f;
  RunUntil([&] {
    lowest = std::min(lowest, item->transform()->position().y);
    return item->transform()->position().z > 20.0f;
  });
  // The character stands at about height 1, so this allows a dip of less than half a unit while it
  // crosses.
  EXPECT_GT(lowest, 0.5f);
}
