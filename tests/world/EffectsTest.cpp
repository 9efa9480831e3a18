// Effects, the coin flight, the fade of outline and bridge copies, the small
// helpers and vibration.
#include "WorldFixture.h"

#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "world/Coin.h"
#include "world/EasyVibro.h"
#include "world/Extentions.h"
#include "world/SelfDesrtoy.h"
#include "world/SelfRotate.h"

using namespace engine;

// Gives the effect code a canvas with a target icon and a default start spot about 970 units
// apart, so a coin near one cannot pass for a coin near the other.
class CoinFlightTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    canvas = RectTransform::Create("Canvas", nullptr)->gameObject();
    GameObject* icon = RectTransform::Create("CoinIcon", canvas->transform())->gameObject();
    icon->transform()->SetPosition(Vector3(900.0f, 1800.0f, 0.0f));
    GameObject* start = RectTransform::Create("CoinStart", canvas->transform())->gameObject();
    start->transform()->SetPosition(Vector3(540.0f, 900.0f, 0.0f));
    fx->coinIconTrans = icon->transform();
    fx->coinEffectPos = start->transform();
  }
  int Flying() const {
    int n = 0;
    // rfind from position 0 is a prefix test, so a suffix on the name does not matter. A coin
    // whose destruction was requested no longer counts, even while it is still listed as a child.
    for (const auto& c : canvas->children()) n += c->name().rfind("FlyingCoin", 0) == 0 && !c->destroyRequested();
    return n;
  }
  GameObject* canvas = nullptr;
};

TEST_F(CoinFlightTest, OneCoinFliesPerFiveAndNoneBelowFive) {
  struct Case {
    // Whole fives only: 9 / 5 gives 1 coin and 150 / 5 gives 30, while 4 gives none and a null
    // sequence.
    int num, coins;
  } cases[] = {{4, 0}, {5, 1}, {9, 1}, {10, 2}, {150, 30}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.num);
    SequencePtr last = fx->ShowCoinGetEffect(c.num);
    EXPECT_EQ(last != nullptr, c.coins > 0);
    EXPECT_EQ(Flying(), c.coins);
    // The longest flight ends at 1.5 s, so 1.6 s clears the canvas and the next case counts its
    // own coins alone.
    Seconds(1.6f);  // 0.4 + 0.3 + at most 0.8
    EXPECT_EQ(Flying(), 0);
  }
}

TEST_F(CoinFlightTest, CoinsStartAtTheDefaultSpotAndEndWhereTheIconWas) {
  SequencePtr last = fx->ShowCoinGetEffect(15);
  ASSERT_TRUE(last);
  for (const auto& c : canvas->children()) {
    if (c->name().rfind("FlyingCoin", 0) == 0) {
      EXPECT_EQ(c->transform()->position(), Vector3(540.0f, 900.0f, 0.0f));
    }
  }
  // The newest child is taken as the coin that the returned sequence moves. Fetch it before
  // another burst adds children.
  Transform* lastCoin = canvas->children().back()->transform();
  Vector3 seen;
  // The coin is destroyed when it lands, so its place is recorded on each update; reading lastCoin
  // after the flight would touch a dead object.
  last->OnUpdate([&] { seen = lastCoin->position(); });
  Seconds(0.5f);
  // Burst apart, within 2 units of 100 reference pixels of the start.
  const float burst = (lastCoin->position() - Vector3(540.0f, 900.0f, 0.0f)).magnitude();
  // The icon is about 970 units off, so a distance between 40 and 201 shows that the coin has
  // burst outward but not yet set off for it.
  EXPECT_GT(burst, 40.0f);
  EXPECT_LT(burst, 201.0f);
  // The target must be fixed when the effect is asked for. If the flight followed the icon, the
  // coin would end at the origin and the check below would fail.
  fx->coinIconTrans->SetPosition(Vector3(0.0f, 0.0f, 0.0f));  // the icon moves meanwhile
  Seconds(1.2f);
  EXPECT_LT((seen - Vector3(900.0f, 1800.0f, 0.0f)).magnitude(), 1e-3f);

  // Five makes a single coin, so the last child is surely the one given the explicit start.
  fx->ShowCoinGetEffect(5, Vector3(10.0f, 20.0f, 0.0f));
  EXPECT_EQ(canvas->children().back()->transform()->position(), Vector3(10.0f, 20.0f, 0.0f));
}

TEST_F(WorldTest, EffectsRemoveThemselvesAfterTheirLifetime) {
  GameObject* parent = GameObject::Create("Parent");
  parent->transform()->SetPosition(Vector3(3.0f, 0.0f, 0.0f));
  struct Case {
    const char* name;
    std::function<void()> play;
    float lifetime;
  } cases[] = {
      {"CoinGetEffect", [&] { fx->PlayCoinGetEffect(Vector3::zero(), Quaternion::identity(), 1.0f); }, 1.0f},
      {"StructureExplodeEffect", [&] { fx->PlayStrucExplodeEffect(Vector3::zero(), Quaternion::identity(), 1.0f); },
       1.0f},
      {"ChaseItemCollideEffect", [&] { fx->PlayChaseItemCollideEffect(Vector3::zero()); }, 2.0f},
      {"DiamondGetEffect", [&] { fx->PlayDiamondGetEffect(parent->transform()); }, 2.0f},
      {"EggExplodeEffect", [&] { fx->PlayEggExplodeEffect(parent->transform()); }, 2.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.play();
    // Each case waits until its effect is gone, so the count is not disturbed by an earlier one.
    ASSERT_EQ(CountRoots(c.name), 1);  // detached from any parent
    GameObject* effect = nullptr;
    for (GameObject* r : AllRoots()) {
      if (r->name().rfind(c.name, 0) == 0) effect = r;
    }
    // Playing: on its root, or on each direct child.
    bool playing = false;
    for (auto* ps : effect->GetComponentsInChildren<ParticleSystem>()) playing = playing || ps->isPlaying();
    EXPECT_TRUE(playing);
    // The two waits bracket the lifetime: for 1 s the effect must be there at 0.95 s and gone at
    // 1.05 s.
    Seconds(c.lifetime - 0.05f);
    EXPECT_EQ(CountRoots(c.name), 1);
    Seconds(0.1f);
    EXPECT_EQ(CountRoots(c.name), 0);
  }
}

TEST_F(WorldTest, DiamondAndEggEffectsStartFromTheirParent) {
  GameObject* diamond = GameObject::Create("Diamond");
  diamond->transform()->SetPosition(Vector3(2.0f, 0.5f, 7.0f));
  fx->PlayDiamondGetEffect(diamond->transform());
  // The effect must not be a child of the diamond, or it would go with it here.
  Object::Destroy(diamond);  // the runner destroys it at once
  Frames(1);
  ASSERT_EQ(CountRoots("DiamondGetEffect"), 1);
  for (GameObject* r : AllRoots()) {
    if (r->name().rfind("DiamondGetEffect", 0) == 0) {
      // The effect starts one unit above its parent: 0.5 + 1 = 1.5.
      EXPECT_EQ(r->transform()->position(), Vector3(2.0f, 1.5f, 7.0f));
    }
  }
}

TEST_F(WorldTest, AnEffectThatLeavesTheViewGoesAtOnce) {
  GameObject* cam = GameObject::Create("Camera");
  cam->AddComponent<Camera>();
  cam->transform()->SetPosition(Vector3(0.0f, 0.0f, -10.0f));
  // A 5 s lifetime cannot run out in the few frames below, so only leaving the view can explain
  // the removal.
  fx->PlayCoinGetEffect(Vector3::zero(), Quaternion::identity(), 5.0f);
  // The effect is in front of the camera for these frames, so turning away makes it leave a view
  // it was in.
  Frames(3);
  ASSERT_EQ(CountRoots("CoinGetEffect"), 1);
  cam->transform()->SetRotation(Quaternion::Euler(0.0f, 180.0f, 0.0f));  // look away
  Frames(2);
  EXPECT_EQ(CountRoots("CoinGetEffect"), 0);
}

TEST_F(WorldTest, SmashDebrisRemovesItselfWhenDone) {
  GameObject* smash = Resources::Load("Particle_Smash");
  ASSERT_NE(smash, nullptr);
  // Played directly and not through fx, so the removal has to come from the object itself.
  Instantiate(smash, Vector3::zero(), Quaternion::identity())->GetComponent<ParticleSystem>()->Play();
  Seconds(1.0f);
  EXPECT_EQ(CountRoots("Particle_Smash"), 1);
  Seconds(0.3f);
  EXPECT_EQ(CountRoots("Particle_Smash"), 0);
}

TEST_F(WorldTest, FadeGrowsLinearlyAndFadesOut) {
  GameObject* o = GameObject::Create("Copy");
  o->transform()->SetLocalScale(Vector3(2.0f, 1.0f, 0.5f));
  auto* r = o->AddComponent<MeshRenderer>(Primitives::Box(), Material::Create("Standard", Color::white()));
  Extentions::DoFadeEffect(o, 1.5f);
  Seconds(0.25f);
  // A quarter second is half of the growth from 1 to 1.5, a factor of 1.25, so x goes from 2 to
  // 2.5.
  EXPECT_NEAR(o->transform()->localScale().x, 2.0f * 1.25f, 0.03f);  // linear: halfway
  Seconds(0.3f);
  EXPECT_NEAR(o->transform()->localScale().x, 3.0f, 1e-3f);
  EXPECT_NEAR(o->transform()->localScale().z, 0.75f, 1e-3f);
  EXPECT_NEAR(r->sharedMaterial()->alpha(), 0.0f, 1e-3f);
  // The material began as a plain Standard one; it has to be switched to transparent for the
  // falling alpha to show.
  EXPECT_TRUE(r->sharedMaterial()->isTransparent());
}

TEST_F(WorldTest, LeavingABridgeLeavesAGrowingPictureOfItAndAPulse) {
  GameObject* bridge = GameObject::Create("Bridge");
  bridge->SetTag("Bridge");
  bridge->transform()->SetPosition(Vector3(0.0f, 0.0f, 12.0f));
  bridge->AddComponent<BoxCollider>()->SetSize(Vector3(3.0f, 0.6f, 8.0f));
  bridge->AddComponent<BoxCollider>()->SetCenter(Vector3(0.0f, 0.0f, 6.0f));  // a second slab
  bridge->AddComponent<MeshRenderer>(Primitives::Box(), Material::Create("Standard", Color::white()));
  Handle<Player> p = Body();
  // One enter for each slab, so two exits are needed before the body counts as off the bridge.
  p->OnCollisionEnter(Touch(bridge));
  p->OnCollisionEnter(Touch(bridge));
  p->OnCollisionExit(Touch(bridge));  // still on the second slab
  EXPECT_EQ(CountRoots("Bridge(Clone)"), 0);
  EXPECT_TRUE(vibrator->pulses().empty());
  p->OnCollisionExit(Touch(bridge));
  // A touch that comes back at once is the same crossing: stepping from slab
  // to slab can miss a physics step of touch.
  Frames(2);
  p->OnCollisionEnter(Touch(bridge));
  // Three times the tenth of a second allowed for a touch to return, so a leave still pending from
  // the first exit would have shown by now.
  Seconds(0.3f);
  EXPECT_EQ(CountRoots("Bridge(Clone)"), 0);
  EXPECT_TRUE(vibrator->pulses().empty());
  p->OnCollisionExit(Touch(bridge));
  // Left for good once no touch has come back for a tenth of a second.
  Seconds(0.05f);
  EXPECT_EQ(CountRoots("Bridge(Clone)"), 0);
  // Stops on the frame the copy appears, so the checks below see it fresh and the later waits are
  // timed from its start.
  ASSERT_TRUE(RunUntil([] { return CountRoots("Bridge(Clone)") > 0; }, 0.1f));
  ASSERT_EQ(CountRoots("Bridge(Clone)"), 1);
  GameObject* copy = nullptr;
  for (GameObject* r : AllRoots()) {
    if (r->name() == "Bridge(Clone)") copy = r;
  }
  // The copy lies exactly over the bridge; live colliders on it could touch the body again.
  for (auto* c : copy->GetComponents<Collider>()) EXPECT_FALSE(c->enabled());  // only a picture
  EXPECT_EQ(copy->transform()->position(), Vector3(0.0f, 0.0f, 12.0f));
  EXPECT_EQ(vibrator->pulses(), std::vector<int64_t>{30});
  Seconds(0.45f);
  EXPECT_GT(copy->transform()->localScale().x, 1.8f);
  Seconds(0.1f);
  EXPECT_EQ(CountRoots("Bridge(Clone)"), 0);
  // Only the copy fades and goes; the bridge itself stays.
  EXPECT_FALSE(bridge->destroyRequested());
}

TEST_F(WorldTest, CoinsAndDiamondsSpin) {
  GameObject* coin = GameObject::Create("CoinPickup");
  GameObject* collider = GameObject::Create("Coin", coin->transform());
  auto* box = collider->AddComponent<BoxCollider>();
  // Added after its child collider, because Coin turns that collider into a trigger at once, with
  // no frame run before the check.
  coin->AddComponent<Coin>();
  EXPECT_TRUE(box->isTrigger());
  GameObject* diamond = GameObject::Create("Diamond");
  diamond->AddComponent<SelfRotate>();
  Seconds(0.5f);
  // Against a positive yaw, 90 degrees a second.
  EXPECT_NEAR(coin->transform()->eulerAngles().y, 315.0f, 1.0f);
  // Half a second at 90 degrees a second is 45. The coin turns backwards about y, so 360 - 45
  // reads as 315; the diamond turns forwards about z.
  EXPECT_NEAR(diamond->transform()->eulerAngles().z, 45.0f, 1.0f);
}

TEST_F(WorldTest, VibrationReachesTheHostOnlyWhenOnAndPresent) {
  struct Case {
    bool on, present;
    std::vector<std::string> calls;
  } cases[] = {
      {false, true, {}},  // switched off: no host call at all
      {true, false, {"hasVibrator"}},
      {true, true, {"hasVibrator", "vibrate"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "on " << c.on << ", present " << c.present);
    // A new recorder for each case, registered before the call, keeps earlier calls out of the
    // list.
    vibrator = std::make_shared<sdk::RecordingVibrator>(c.present);
    sdk::HostRegistry::SetSystemService("vibrator", vibrator);
    // The switch is static and outlives a case, so every case sets it.
    VibrateManager::isVibrate = c.on;
    VibrateManager::VibrateMedium();
    EXPECT_EQ(VibratorCalls(), c.calls);
    if (c.on && c.present) {
      EXPECT_EQ(vibrator->pulses(), std::vector<int64_t>{30});
    }
  }
}
