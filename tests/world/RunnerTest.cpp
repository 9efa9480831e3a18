// The body: shape, wobble, motion, pickups, turns, finish, start hop, fall;
// and the player controller: drags, projector, progress, skins.
#include "WorldFixture.h"

#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tweens.h"
#include "game/ReferenceScreen.h"
#include "scenes/track/TrackTemplates.h"
#include "track/RewardLevel.h"
#include "world/Coin.h"
#include "world/PlayerCtrl.h"

#include <algorithm>

using namespace engine;

namespace {

// Body shapes in these tests keep width plus height at 2 and depth at 1. The depth check catches a
// stretch that leaks into z.
void ExpectScale(const Transform* t, float x, float y) {
  EXPECT_NEAR(t->localScale().x, x, 1e-4f);
  EXPECT_NEAR(t->localScale().y, y, 1e-4f);
  EXPECT_NEAR(t->localScale().z, 1.0f, 1e-4f);
}

// In degrees from 0 to 360, so a left turn from facing forward reads as 270, not -90.
float Yaw(const Transform* t) { return t->eulerAngles().y; }

}  // namespace

TEST_F(WorldTest, ShiftTradesWidthForHeightAndClampsEachAxis) {
  struct Case {
    Vector3 from;
    float delta;
    float x, y;
  } cases[] = {
      {{1, 1, 1}, 0.7f, 0.4f, 1.6f},        // both stop at the bounds
      {{0.4f, 1.6f, 1}, 0.1f, 0.4f, 1.6f},  // nothing left to give
      {{1, 1, 1}, -0.25f, 1.25f, 0.75f},   {{1, 1, 1}, -2.0f, 1.6f, 0.4f}, {{1.5f, 0.5f, 1}, 0.3f, 1.2f, 0.8f},
  };
  Handle<Player> p = Body();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "delta " << c.delta);
    p->transform()->SetLocalScale(c.from);
    p->Shift(c.delta);
    ExpectScale(p->transform(), c.x, c.y);
  }
}

TEST_F(WorldTest, DuangOvershootsToTheOtherShapeThenSettles) {
  struct Case {
    float y;
    Vector3 overshoot;
  } cases[] = {
      {1.0f, {1.3f, 0.7f, 1}},  // exactly neutral counts as tall
      {1.4f, {1.3f, 0.7f, 1}},
      {0.6f, {0.7f, 1.3f, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "y " << c.y);
    Handle<Player> p = Body();
    p->transform()->SetLocalScale(Vector3(2.0f - c.y, c.y, 1.0f));
    p->Duang();
    ASSERT_TRUE(p->duangTween);
    Seconds(0.2f);
    EXPECT_NEAR(p->transform()->localScale().x, c.overshoot.x, 0.02f);
    EXPECT_NEAR(p->transform()->localScale().y, c.overshoot.y, 0.02f);
    Seconds(0.15f);
    ExpectScale(p->transform(), 1.0f, 1.0f);
    Object::Destroy(p->gameObject());
    Frames(1);
  }
}

// Moving needs both the body's canMove and the controller's hasStart. The first half second, with
// only canMove set, must leave the body where it stands.
TEST_F(WorldTest, RunsForwardOnlyWhileTheRunIsLiveAndEasesToItsSpeed) {
  Ground();
  Handle<Player> p = Body();
  p->canMove = true;
  Seconds(0.5f);
  EXPECT_NEAR(p->transform()->position().z, 0.0f, 1e-3f);  // run not started
  gc->hasStart = true;
  Frames(1);
  // The speed closes half of what is left to the top speed in a frame: from 0 towards 8 it reads
  // 4, then 6, then 7.
  EXPECT_NEAR(p->curMoveSpeed, 4.0f, 1e-3f);  // half the gap in one frame
  Seconds(1.0f);
  EXPECT_NEAR(p->curMoveSpeed, 8.0f, 1e-3f);
  // One second at 8 units a second. The few slow frames at the start cost a little over a tenth of
  // a unit, which the tolerance covers.
  EXPECT_NEAR(p->transform()->position().z, 8.0f, 0.3f);
  p->EnterSpecialState();
  Frames(1);
  // The same easing from 8: half the gap in one frame gives 10, so the special state's top speed
  // is 12.
  EXPECT_NEAR(p->curMoveSpeed, 10.0f, 1e-3f);
}

TEST_F(WorldTest, FallingBelowTheLineFailsOnce) {
  Handle<Player> p = Body(0, Vector3(0.0f, 0.0f, 0.0f));  // no ground at all
  Run(p.get());
  // The failure shows as hasStart going false. The height check after it proves that the fall
  // ended the run, and not that the run never began.
  ASSERT_TRUE(RunUntil([&] { return !gc->hasStart; }, 3.0f));
  EXPECT_LT(p->transform()->position().y, Player::kFallLine);
  EXPECT_FALSE(gc->canControl);
}

// A coin is paid to one place only. In a normal level the balance goes from 10 to 11 with one
// change notice; in a reward level the balance stays at 10, the level's pot goes to 1 and no
// notice is sent.
TEST_F(WorldTest, CoinsPayTheBalanceInNormalLevelsAndTheLevelPotInRewardLevels) {
  struct Case {
    bool reward;
    int coin, levelCoin, notices;
  } cases[] = {{false, 11, 0, 1}, {true, 10, 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reward ? "reward level" : "normal level");
    GameObject* builder = GameObject::Create("LevelBuilder", gc->transform());
    // The kind of level is read from the builder's type, and having no builder counts as a normal
    // level.
    gc->levelBuilder = c.reward ? static_cast<LevelBuilder*>(builder->AddComponent<RewardLevel>()) : nullptr;
    Data()->SetCoin(10);
    Data()->CurLevelCoin = 0;
    int notices = 0;
    // Added after SetCoin(10), so that call's own notice is not counted.
    int id = Data()->OnCoinChangedEvent.Add([&](int) { ++notices; });

    GameObject* coin = GameObject::Create("CoinPickup");
    coin->AddComponent<Coin>();
    // The collider sits on a child named "Coin", below the object with the Coin component. The
    // body touches the child, yet the parent must be the one destroyed.
    GameObject* collider = GameObject::Create("Coin", coin->transform());
    collider->AddComponent<BoxCollider>();
    Handle<Player> p = Body();
    // Effects of an earlier case may still be in the scene, so the check is on the increase and
    // not on the total.
    const int effects = CountRoots("CoinGetEffect");
    p->OnTriggerEnter(collider->GetComponent<Collider>());

    EXPECT_EQ(Data()->Coin(), c.coin);
    EXPECT_EQ(Data()->CurLevelCoin, c.levelCoin);
    EXPECT_EQ(notices, c.notices);
    EXPECT_TRUE(coin->destroyRequested());  // the whole coin goes
    EXPECT_EQ(CountRoots("CoinGetEffect"), effects + 1);
    // The handler writes to this pass's local counter by reference, so it must be removed before
    // that counter goes out of scope.
    Data()->OnCoinChangedEvent.Remove(id);
    Object::Destroy(builder);
    Object::Destroy(p->gameObject());
    Frames(1);
  }
}

TEST_F(WorldTest, PickupsAreKnownByNameOnly) {
  struct Case {
    const char* name;
    int coins, diamonds;
  } cases[] = {
      {"Coin", 1, 0},      {"Coin (1)", 0, 0},    {"coin", 0, 0},    {"Diamond", 0, 1},
      {"Diamond_3", 0, 1}, {"BigDiamond2", 0, 1}, {"diamond", 0, 0}, {"Gem", 0, 0},
  };
  Handle<Player> p = Body();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Data()->SetCoin(0);
    Data()->DiamondNum = 0;
    GameObject* holder = GameObject::Create("Holder");
    GameObject* o = GameObject::Create(c.name, holder->transform());
    p->OnTriggerEnter(o->AddComponent<BoxCollider>());
    EXPECT_EQ(Data()->Coin(), c.coins);
    EXPECT_EQ(Data()->DiamondNum, c.diamonds);
    // A collected diamond's effect outlives it, detached, one unit above it.
    EXPECT_EQ(CountRoots("DiamondGetEffect"), c.diamonds);
    EXPECT_EQ(o->destroyRequested() || holder->destroyRequested(), c.coins + c.diamonds > 0);
    Object::Destroy(holder);
    Frames(1);
    for (GameObject* r : AllRoots()) {
      if (r->name().rfind("DiamondGetEffect", 0) == 0) Object::Destroy(r);
    }
    Frames(1);
  }
}

// The turn's length is fixed when it begins: 1.5 s normally, 0.8 s in the special state.
// canControl is false for as long as the turn lasts, which is how the test times it.
TEST_F(WorldTest, TurnsTakeTurnTimeAndHoldBackNewPresses) {
  struct Case {
    bool special;
    bool specialMidTurn;  // a special state that starts during the turn does not shorten it
    float duration;
  } cases[] = {{false, false, 1.5f}, {true, false, 0.8f}, {false, true, 1.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "duration " << c.duration << (c.specialMidTurn ? " special mid-turn" : ""));
    Handle<Player> p = Body();
    if (c.special) p->EnterSpecialState();
    gc->canControl = true;
    GameObject* volume = GameObject::Create("TurnVolume");
    volume->transform()->SetPosition(Vector3(40.0f, 0.0f, 40.0f));  // only the call below turns the body
    volume->SetTag("LeftTurn");
    GameObject* lane = GameObject::Create("Ground", volume->transform());
    // The next lane is the volume's child named "Ground". Its z, 5.3, is the line the body must
    // end up on.
    lane->transform()->SetPosition(Vector3(-7.0f, 0.0f, 5.3f));
    p->OnTriggerEnter(volume->AddComponent<BoxCollider>());
    EXPECT_EQ(p->curGround.get(), lane->transform());
    int frames = 0;
    // The cap of 300 frames is 5 s, so a turn that never ends fails the duration check instead of
    // hanging the test.
    while (!gc->canControl && frames < 300) {
      Frames(1);
      ++frames;
      // Frame 24 is 0.4 s in, well before even the short turn could end.
      if (c.specialMidTurn && frames == 24) p->EnterSpecialState();
    }
    // Timing by whole frames can be off by one at either end, so one and a half frames are
    // allowed.
    EXPECT_NEAR(frames / 60.0f, c.duration, 1.5f / 60.0f);
    EXPECT_NEAR(Yaw(p->transform()), 270.0f, 0.5f);
    // Control returns when the rotation is done, but the slide onto the lane may still be running
    // and gets its own time here.
    Seconds(0.55f);
    EXPECT_NEAR(p->transform()->position().z, 5.3f, 1e-3f);  // lined up with the new lane
    Object::Destroy(volume);
    Object::Destroy(p->gameObject());
    Frames(1);
  }
}

// The body comes in facing left and ends up running along z again, so the axis across the track is
// x, and x is what must match the lane.
TEST_F(WorldTest, RightTurnFacesForwardAgainAndLinesUpAcross) {
  Handle<Player> p = Body();
  p->transform()->SetRotation(Quaternion::Euler(0.0f, -90.0f, 0.0f));
  GameObject* volume = GameObject::Create("TurnVolume");
  volume->transform()->SetPosition(Vector3(40.0f, 0.0f, 40.0f));
  volume->SetTag("RightTurn");
  GameObject* lane = GameObject::Create("Ground", volume->transform());
  lane->transform()->SetPosition(Vector3(-12.5f, 0.0f, 9.0f));
  p->OnTriggerEnter(volume->AddComponent<BoxCollider>());
  Seconds(1.5f + 0.55f);
  EXPECT_TRUE(gc->canControl);
  // Compared as an angle between rotations, because a yaw a hair below zero would read as almost
  // 360.
  EXPECT_NEAR(Quaternion::Angle(p->transform()->rotation(), Quaternion::identity()), 0.0f, 0.5f);
  EXPECT_NEAR(p->transform()->position().x, -12.5f, 1e-3f);
}

TEST_F(WorldTest, FinishHopsSpinsAndFinishesTheLevelOnce) {
  Handle<Player> p = Body(0, Vector3(0.0f, 0.0f, 10.0f));
  gc->hasStart = true;
  Data()->CurLevel = 4;
  GameObject* volume = GameObject::Create("FinishVolume");
  volume->SetTag("FinishLine");
  auto* box = volume->AddComponent<BoxCollider>();
  p->OnTriggerEnter(box);
  EXPECT_FALSE(gc->hasStart);
  EXPECT_TRUE(p->IsFinishing());
  Seconds(0.5f);
  // Sent while the first finish is still under way, when a second sequence would raise the level
  // twice.
  p->OnTriggerEnter(box);  // a second entry does nothing
  Seconds(0.6f);
  EXPECT_NEAR(p->transform()->position().z, 16.0f, 0.05f);
  EXPECT_EQ(Data()->CurLevel, 4);  // still in the 0.8 s pause after the hop
  Seconds(0.8f);
  EXPECT_EQ(Data()->CurLevel, 5);
  // Long enough for a second finish, had one been started, to show up as level 6.
  Seconds(2.0f);
  EXPECT_EQ(Data()->CurLevel, 5);
}

// Beginning a level undoes whatever the last run left on the body, so the test first squeezes it
// and puts it in the special state. The start hop then squats, turns the body from yaw 180 to 0
// and lands it on the same spot.
TEST_F(WorldTest, LevelBeginFacesTheCameraAndTheStartHopTurnsToTheTrack) {
  Handle<Player> p = Body();
  p->transform()->SetLocalScale(Vector3(0.5f, 1.5f, 1.0f));
  p->EnterSpecialState();
  p->OnLevelBegin();
  EXPECT_EQ(p->transform()->position(), Vector3(0.0f, 1.0f, 0.0f));
  EXPECT_NEAR(Yaw(p->transform()), 180.0f, 1e-3f);
  ExpectScale(p->transform(), 1.0f, 1.0f);
  EXPECT_FLOAT_EQ(p->maxMoveSpeed, 8.0f);
  EXPECT_FLOAT_EQ(p->turnTime, 1.5f);
  EXPECT_FALSE(p->canMove);
  EXPECT_TRUE(p->CompareTag("Player"));

  // A level begins with the body one unit up. It is set down on the ground here so that the hop
  // starts from standing.
  p->transform()->SetPosition(Vector3(0.0f, 0.0f, 0.0f));
  Ground();
  p->OnGameStart();
  EXPECT_TRUE(p->canMove);
  Seconds(0.2f);
  EXPECT_NEAR(p->transform()->localScale().y, 0.7f, 0.02f);  // squat
  // The hop is 0.72 s in by now, with the turn complete and the shape neutral again.
  Seconds(0.52f);
  EXPECT_NEAR(Quaternion::Angle(p->transform()->rotation(), Quaternion::identity()), 0.0f, 0.5f);
  ExpectScale(p->transform(), 1.0f, 1.0f);
  EXPECT_NEAR(p->transform()->position().z, 0.0f, 1e-3f);  // hopped in place
}

// The diamond on a bridge lies where the shapes that cross the bridge run:
// from fully flat up to the narrowest body the rails still carry.
TEST_F(WorldTest, EveryShapeThatCrossesABridgeCollectsItsDiamond) {
  const TrackTemplates track = BuildTrackTemplates();
  int bridges = 0;
  for (GameObject* tpl : track.bridgeTemplates) {
    bool hasDiamond = false;
    for (int i = 0; i < tpl->transform()->childCount(); ++i) {
      hasDiamond =
          hasDiamond || tpl->transform()->GetChild(i)->gameObject()->name().find("Diamond") != std::string::npos;
    }
    if (!hasDiamond) continue;
    ++bridges;
    for (float height : {0.4f, 0.5f, 0.6f}) {
      SCOPED_TRACE(testing::Message() << tpl->name() << ", " << height << " tall");
      GameObject* bridge = Instantiate(tpl, Vector3::zero(), Quaternion::identity());
      Handle<Player> p = Body(0, Vector3(0.0f, 0.0f, 0.5f));
      p->Shift(height - 1.0f);
      Data()->DiamondNum = 0;
      Frames(2);
      Run(p.get());
      float end = 0.0f;
      for (BoxCollider* box : bridge->GetComponentsInChildren<BoxCollider>()) {
        if (!box->isTrigger()) end = Mathf::Max(end, box->bounds().max().z);
      }
      ASSERT_TRUE(RunUntil([&] { return p->transform()->position().z > end - 0.5f; }));
      EXPECT_GT(p->transform()->position().y, -0.1f) << "carried across";
      EXPECT_EQ(Data()->DiamondNum, 1);
      gc->hasStart = false;
      Object::Destroy(p->gameObject());
      Object::Destroy(bridge);
      Frames(1);
    }
  }
  EXPECT_GT(bridges, 0);
}

// Crossing a bridge is seen once: one fading copy and one vibration as the
// body leaves it, none while it steps from slab to rails and back, also in
// stalled frames.
TEST_F(WorldTest, EachBridgeCrossedFadesOneCopyAndVibratesOnce) {
  const size_t kinds = BuildTrackTemplates().bridgeTemplates.size();
  ASSERT_GT(kinds, 0u);
  for (size_t kind = 0; kind < kinds; ++kind) {
    for (float height : {0.4f, 0.5f}) {
      for (float dt : {1.0f / 60.0f, 1.0f / 3.0f}) {
        TearDown();  // the templates go with each case
        SetUp();
        GameObject* tpl = BuildTrackTemplates().bridgeTemplates.at(kind);
        SCOPED_TRACE(testing::Message() << tpl->name() << ", " << height << " tall, frames of " << dt << " s");
        GameObject* bridge = Instantiate(tpl, Vector3::zero(), Quaternion::identity());
        float end = 0.0f;
        for (BoxCollider* box : bridge->GetComponentsInChildren<BoxCollider>()) {
          if (!box->isTrigger()) end = Mathf::Max(end, box->bounds().max().z);
        }
        Ground(end, end + 20.0f);
        Handle<Player> p = Body(0, Vector3(0.0f, 0.0f, 0.5f));
        p->Shift(height - 1.0f);
        Frames(2);
        const size_t pulsesBefore = vibrator->pulses().size();
        Run(p.get());
        // Every fading copy made on the way, each counted once.
        std::vector<Handle<GameObject>> copies;
        for (float t = 0.0f; t < 5.0f && p->transform()->position().z < end + 6.0f; t += dt) {
          Frame(dt);
          for (GameObject* o : AllRoots()) {
            if (o == bridge || o->name().rfind("Bridge", 0) != 0) continue;
            if (std::none_of(copies.begin(), copies.end(), [o](const auto& h) { return h.get() == o; })) {
              copies.emplace_back(o);
            }
          }
        }
        EXPECT_GT(p->transform()->position().z, end + 6.0f);
        EXPECT_GT(p->transform()->position().y, -0.1f) << "carried across";
        EXPECT_EQ(copies.size(), 1u);
        EXPECT_EQ(vibrator->pulses().size() - pulsesBefore, 1u);
      }
    }
  }
}

// A body dropped onto the track's 0.6 slab at any speed, in any shape,
// comes to stand on it: a fall never carries it through in one step.
TEST_F(WorldTest, NoFallCarriesTheBodyThroughTheTrack) {
  struct Case {
    // The fast cases are the hard ones: at 80 units a second a sixtieth of a second covers 1.33
    // units, more than twice the slab's thickness.
    float height;
    float speed;
  } cases[] = {{0.4f, 15.0f}, {0.4f, 40.0f}, {0.4f, 80.0f}, {1.0f, 40.0f}, {1.0f, 80.0f}, {1.6f, 80.0f}};
  const TrackTemplates track = BuildTrackTemplates();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.height << " tall at " << c.speed);
    GameObject* piece = Instantiate(track.startTemplate, Vector3::zero(), Quaternion::identity());
    Handle<Player> p = Body(0, Vector3(0.0f, 1.0f, 6.0f));
    p->Shift(c.height - 1.0f);
    Frames(1);
    p->rigid->SetVelocity(Vector3(0.0f, -c.speed, 0.0f));
    Seconds(1.0f);
    // The same resting height of 0 holds for every shape, because the body's position is at its
    // feet and not at its middle.
    EXPECT_NEAR(p->transform()->position().y, 0.0f, 0.05f);
    Object::Destroy(p->gameObject());
    Object::Destroy(piece);
    Frames(1);
  }
}

// ---- the player controller ----

class ControllerTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    Ground();
    // Wired before it goes live, as the scene builder does.
    GameObject* o = GameObject::Create("PlayerCtrl");
    // Kept inactive while the component is added and wired, so that its start-up code finds the
    // templates in place.
    o->SetActive(false);
    pc = o->AddComponent<PlayerCtrl>();
    WireWorldTemplates(templates, pc, nullptr, nullptr, nullptr);
    o->SetActive(true);
    gc->playerCtrl = pc;
  }

  // A fresh body at the origin, facing along the track, as it would stand after the start hop. The
  // pointer is good only until the controller replaces the body, at the next level begin or skin
  // change.
  Player* Spawn() {
    pc->OnLevelBegin();
    Player* p = pc->curPlayer.get();
    p->transform()->SetPositionAndRotation(Vector3::zero(), Quaternion::identity());
    return p;
  }

  static void Press(float y) { Input::InjectPointerDown(Vector2(300.0f, y)); }
  static void Move(float y) { Input::InjectPointerMove(Vector2(300.0f, y)); }
  static void Release(float y) { Input::InjectPointerUp(Vector2(300.0f, y)); }

  PlayerCtrl* pc = nullptr;
};

// Beginning a level twice must leave one body. The handle to the first turns false once that body
// is really gone, a frame after the second begin.
TEST_F(ControllerTest, LevelBeginReplacesTheBodyAtTheStartPose) {
  pc->OnLevelBegin();
  Handle<Player> first = pc->curPlayer;
  ASSERT_TRUE(first);
  EXPECT_EQ(first->transform()->position(), Vector3(0.0f, 1.0f, 0.0f));
  EXPECT_FALSE(pc->projector->gameObject()->activeSelf());
  pc->OnLevelBegin();
  Frames(1);
  EXPECT_FALSE(first);
  ASSERT_TRUE(pc->curPlayer);
  EXPECT_EQ(CountRoots("Body_"), 1);
}

TEST_F(ControllerTest, DragsShapeTheBodyByOneHundredthPerReferencePixel) {
  struct Case {
    int screenHeight;
    float drag;  // window pixels, upward
    float y;
  } cases[] = {
      {1920, 30.0f, 1.3f},  // the reference screen: 0.01 per pixel
      {960, 15.0f, 1.3f},   // half as tall: half the pixels for the same stretch
      {960, -20.0f, 0.6f},
      {1920, 60.0f, 1.6f},  // stops at the bound
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.screenHeight << " px, drag " << c.drag);
    Screen::height = c.screenHeight;
    Player* p = Spawn();
    gc->hasStart = true;
    gc->canControl = true;
    Press(400.0f);
    Frames(1);
    ExpectScale(p->transform(), 1.0f, 1.0f);  // the press only takes the start
    Move(400.0f + c.drag * 0.5f);
    Frames(1);
    Move(400.0f + c.drag);
    Frames(1);
    EXPECT_NEAR(p->transform()->localScale().y, c.y, 1e-3f);
    EXPECT_NEAR(p->transform()->localScale().x, 2.0f - c.y, 1e-3f);
    Release(400.0f + c.drag);
    Frames(1);
    EXPECT_TRUE(p->duangTween);  // let go: it wobbles back
    Seconds(0.4f);
    ExpectScale(p->transform(), 1.0f, 1.0f);
  }
}

// A change of the screen's size under a held finger (a rotation, a phone's
// address bar coming or going) leaves the body's shape alone, whether the
// shell reports the finger anew on the new screen or not until it moves;
// the finger's motion after it shapes the body on the new screen's measure.
TEST_F(ControllerTest, AHeldDragKeepsItsShapeThroughAChangeOfScreenSize) {
  struct Case {
    const char* name;
    int width, height;  // the screen after the change, from 540 x 960
    bool reportedAnew;  // the shell reports the still finger on the new screen
  } cases[] = {
      {"Shorter", 540, 700, false}, {"Shorter", 540, 700, true},  {"Taller", 540, 1200, false},
      {"Taller", 540, 1200, true},  {"Rotated", 304, 540, false}, {"Rotated", 304, 540, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name << (c.reportedAnew ? ", reported anew" : ", not reported"));
    Screen::width = 540;
    Screen::height = 960;
    Player* p = Spawn();
    gc->hasStart = true;
    gc->canControl = true;
    Press(400.0f);
    Frames(1);
    Move(380.0f);  // 20 of 960 pixels down: 40 reference pixels, flat
    Frames(1);
    ASSERT_NEAR(p->transform()->localScale().y, 0.6f, 1e-3f);
    Screen::width = c.width;
    Screen::height = c.height;
    Frames(1);
    EXPECT_NEAR(p->transform()->localScale().y, 0.6f, 1e-3f) << "the change itself";
    // The finger stays where it was, as far from the top as before.
    const float still = static_cast<float>(c.height) - (960.0f - 380.0f);
    if (c.reportedAnew) {
      Move(still);
      Frames(1);
      EXPECT_NEAR(p->transform()->localScale().y, 0.6f, 1e-3f) << "the still finger's new report";
    }
    Frames(2);
    EXPECT_NEAR(p->transform()->localScale().y, 0.6f, 1e-3f);
    const float unit = kReferenceHeight / static_cast<float>(c.height) * PlayerCtrl::kShiftPerPixel;
    Move(still + 10.0f);
    Frames(1);
    // Unreported, the first report after the change is where the drag starts anew.
    const float first = c.reportedAnew ? 10.0f * unit : 0.0f;
    EXPECT_NEAR(p->transform()->localScale().y, 0.6f + first, 1e-3f) << "then the finger shapes it";
    Move(still + 15.0f);
    Frames(1);
    EXPECT_NEAR(p->transform()->localScale().y, 0.6f + first + 5.0f * unit, 1e-3f) << "and goes on doing so";
    Release(still + 15.0f);
    Frames(1);
    Seconds(0.4f);
  }
}

struct LatePressCase {
  const char* name;
  bool canControl;   // a turn holds new presses back
  bool liveAtPress;  // false: pressed during the start hop, live a frame later
  float movedFirst;  // pointer travel before the run is live, reference pixels
};

class LatePressTest : public ControllerTest, public ::testing::WithParamInterface<LatePressCase> {};

// A press shapes nothing until the pointer moves on a live run, however it
// began: taken, during a turn, or before the start hop ended (moved or not
// meanwhile). The last drag's end never counts.
TEST_P(LatePressTest, APressNeverMovesTheBodyBeforeThePointerDoes) {
  const LatePressCase& c = GetParam();
  Player* p = Spawn();
  gc->hasStart = true;
  gc->canControl = true;
  // If this end were taken as the start of the next drag, the press at 560 would count as 60
  // pixels and stretch the body to its bound.
  Press(500.0f);  // an earlier drag ends at 500
  Frames(1);
  Release(500.0f);
  Frames(1);
  Seconds(0.4f);
  // In the turn case canControl stays false to the end, so the drag below is expected to shape the
  // body even then.
  gc->canControl = c.canControl;
  gc->hasStart = c.liveAtPress;
  Press(560.0f);
  Frames(1);
  if (!c.liveAtPress) {
    // Travel before the run is live is dropped, not saved up. In the last case the pointer goes
    // from 560 to 520, and the later move to 550 still gives exactly 30 pixels, or 1.3.
    Move(560.0f + c.movedFirst);
    Frames(1);
    gc->hasStart = true;
    Frames(1);
  }
  EXPECT_NEAR(p->transform()->localScale().y, 1.0f, 1e-3f);
  Move(590.0f + c.movedFirst);
  Frames(1);
  EXPECT_NEAR(p->transform()->localScale().y, 1.3f, 1e-3f) << "then the drag shapes it";
  Release(590.0f + c.movedFirst);
  Frames(1);
  Seconds(0.4f);
}

INSTANTIATE_TEST_SUITE_P(Cases, LatePressTest,
                         ::testing::Values(LatePressCase{"Accepted", true, true, 0.0f},
                                           LatePressCase{"DuringATurn", false, true, 0.0f},
                                           LatePressCase{"DuringTheStartHop", true, false, 0.0f},
                                           LatePressCase{"MovedDuringTheStartHop", true, false, -40.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

// A press during the wobble holds the shape as it is, half sprung, so that the new drag goes on
// from there.
TEST_F(ControllerTest, ANewPressPausesTheWobbleWhereItIs) {
  Player* p = Spawn();
  gc->hasStart = true;
  gc->canControl = true;
  Press(500.0f);
  Frames(1);
  Move(540.0f);
  Frames(1);
  Release(540.0f);
  Frames(1);
  // About 0.08 s into a wobble of 0.35 s, so it is still in motion when the press comes.
  Frames(4);
  Press(540.0f);
  Frames(1);
  const Vector3 paused = p->transform()->localScale();
  // Ample time for the wobble to have finished if it had not been paused.
  Seconds(0.3f);
  EXPECT_NEAR(p->transform()->localScale().x, paused.x, 1e-4f);
  EXPECT_NEAR(p->transform()->localScale().y, paused.y, 1e-4f);
  EXPECT_FALSE(p->duangTween->IsPlaying());
}

TEST_F(ControllerTest, TheProjectorRestsOnTheWallAheadInTheBodysShape) {
  Player* p = Spawn();
  gc->hasStart = true;
  GameObject* wall = Wall("FlatWide", 10.0f);
  // A body 1.5 wide and 0.5 tall, so that a projector left at its neutral shape would not pass.
  p->Shift(-0.5f);
  Frames(1);
  Transform* proj = pc->projector.get();
  ASSERT_TRUE(proj->gameObject()->activeSelf());
  Transform* mark = wall->transform()->Find("ProjectorMark");
  EXPECT_LT((proj->position() - mark->position()).magnitude(), 1e-4f);
  EXPECT_LT((proj->localScale() - p->transform()->localScale()).magnitude(), 1e-4f);
  EXPECT_LT(Quaternion::Angle(proj->rotation(), p->transform()->rotation()), 1e-3f);
  EXPECT_EQ(pc->AheadStructure(), StructureOf(wall));

  // 15 units is as far as it looks.
  p->transform()->SetPosition(Vector3(0.0f, 0.0f, 10.0f - 15.5f));
  Frames(1);
  EXPECT_FALSE(proj->gameObject()->activeSelf());
  EXPECT_EQ(pc->AheadStructure(), nullptr);
}

// The distance run is the sum of the ways along both axes, not the straight line: 3 to the left
// plus 5 forward is 8, and 8 over 20 is 0.4. A length of zero gives 0 instead of a division.
TEST_F(ControllerTest, ProgressIsTheRunDistanceOverThePathLength) {
  struct Case {
    float length;
    Vector3 at;
    float progress;
  } cases[] = {
      {0.0f, {2.0f, 0.0f, 6.0f}, 0.0f},  // no length laid (a first level that is a reward level)
      {20.0f, {-3.0f, 0.0f, 5.0f}, 0.4f},
      {5.0f, {0.0f, 0.0f, 10.0f}, 2.0f},  // past the finish: passed on as it is
  };
  Player* p = Spawn();
  gc->hasStart = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "length " << c.length);
    Data()->CurLevelPathLength = c.length;
    p->transform()->SetPosition(c.at);
    Frames(1);
    EXPECT_NEAR(pc->LastProgress(), c.progress, 0.02f);
  }
}

// Setting the skin index is enough: the controller swaps the body at once, without a new level
// begin, and puts the new one at the start pose.
TEST_F(ControllerTest, ChoosingASkinReplacesTheBody) {
  pc->OnLevelBegin();
  Data()->SetCurSkinIndex(7);
  ASSERT_TRUE(pc->curPlayer);
  EXPECT_EQ(pc->curPlayer->gameObject()->name().rfind("Body_Tiger", 0), 0u);
  EXPECT_EQ(pc->curPlayerTemplate.get(), templates.playerTemplates[7]);
  EXPECT_EQ(pc->curPlayer->transform()->position(), Vector3(0.0f, 1.0f, 0.0f));
  Frames(1);
  EXPECT_EQ(CountRoots("Body_"), 1);
}

// Built on the plain fixture, since the bad index must be saved before the controller exists.
TEST_F(WorldTest, ABrokenSavedSkinPlaysSkinZeroWithOneWarning) {
  Data()->SetCurSkinIndex(15);  // as if read back from a damaged store
  // Capturing starts before the controller goes live, so a warning from its start-up and another
  // from the level begin would both be counted.
  Log::StartCapture();
  GameObject* o = GameObject::Create("PlayerCtrl");
  o->SetActive(false);
  auto* pc = o->AddComponent<PlayerCtrl>();
  pc->playerTemplates.assign(templates.playerTemplates.begin(), templates.playerTemplates.end());
  o->SetActive(true);
  pc->OnLevelBegin();
  std::vector<std::string> lines = Log::Captured();
  Log::StopCapture();
  EXPECT_EQ(pc->curPlayerTemplate.get(), templates.playerTemplates[0]);
  ASSERT_TRUE(pc->curPlayer);
  int warnings = 0;
  for (const std::string& l : lines) warnings += l.find("skin 15") != std::string::npos ? 1 : 0;
  EXPECT_EQ(warnings, 1);
  EXPECT_EQ(Data()->CurSkinIndex(), 15);  // the saved value stays until a skin is chosen
}
