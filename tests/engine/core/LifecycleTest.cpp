/*
 * Checks when the engine calls a component's callbacks, when a destroyed object disappears, and
 * when routines wait, resume and stop. Recorder components append callback names to the journal j,
 * which tests compare whole where order matters and through Count where only the number does.
 * Objects are changed between frames or from inside a callback, and Frame or Frames then advances
 * the engine in steps of a sixtieth of a second. Time::timeScale is shared state: while it is
 * zero, delayed destruction, routine waits and fixed steps all stand still.
 */
#include "CoreFixture.h"

#include "engine/core/Routine.h"

#include <algorithm>

using namespace engine;

namespace {

int Count(const std::vector<std::string>& j, const std::string& what) {
  return static_cast<int>(std::count(j.begin(), j.end(), what));
}

// Takes the journal by value, so the caller's copy keeps its entries and calls can be nested to
// drop several names.
std::vector<std::string> Without(std::vector<std::string> j, const std::string& what) {
  std::erase(j, what);
  return j;
}

}  // namespace

TEST_F(CoreTest, CallbacksRunInOrderWithStartBeforeTheFirstUpdate) {
  GameObject::Create("a")->AddComponent<Recorder>(&j);
  EXPECT_EQ(j, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
  Frame();
  Frame();
  // Fixed steps come at 50 Hz against 60 frames a second, so their place in the journal depends on
  // accumulated time. Dropping them, and LateUpdate, leaves a sequence that can be compared
  // exactly.
  std::vector<std::string> updates = Without(Without(j, "r.FixedUpdate"), "r.LateUpdate");
  EXPECT_EQ(updates, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Update", "r.Update"}));
  EXPECT_EQ(Count(j, "r.Start"), 1);
}

TEST_F(CoreTest, HiddenObjectDefersAwakeUntilShown) {
  GameObject* parent = GameObject::Create("parent");
  // The parent must be hidden before the child gets its component, because AddComponent on a
  // visible object runs Awake and OnEnable at once.
  parent->SetActive(false);
  GameObject* child = GameObject::Create("child", parent->transform());
  child->AddComponent<Recorder>(&j);
  Frames(3);
  EXPECT_TRUE(j.empty());
  EXPECT_FALSE(child->activeInHierarchy());
  parent->SetActive(true);
  // No frame has run since SetActive, so the deferred calls must come from inside it.
  EXPECT_EQ(j, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
}

TEST_F(CoreTest, EveryToggleCallsOnEnableAndOnDisable) {
  struct Case {
    const char* what;
    void (*toggle)(GameObject*, Recorder*, bool);
  };
  const Case cases[] = {
      {"object", [](GameObject* o, Recorder*, bool on) { o->SetActive(on); }},
      {"component", [](GameObject*, Recorder* r, bool on) { r->SetEnabled(on); }},
      {"parent", [](GameObject* o, Recorder*, bool on) { o->transform()->parent()->gameObject()->SetActive(on); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The journal is shared by the three cases. Objects of earlier cases stay alive, but no frame
    // runs here, so they add nothing to later counts.
    j.clear();
    GameObject* parent = GameObject::Create("p");
    GameObject* o = GameObject::Create("o", parent->transform());
    Recorder* r = o->AddComponent<Recorder>(&j);
    for (int i = 0; i < 3; ++i) {
      c.toggle(o, r, false);
      c.toggle(o, r, true);
    }
    // AddComponent gives the first OnEnable and the three off-on rounds give three more, hence 4
    // against 3 OnDisable calls. Awake belongs to the component's creation and is not repeated.
    EXPECT_EQ(Count(j, "r.OnEnable"), 4);
    EXPECT_EQ(Count(j, "r.OnDisable"), 3);
    EXPECT_EQ(Count(j, "r.Awake"), 1);
  }
}

TEST_F(CoreTest, DisabledComponentGetsNoUpdateAndStartWaitsForEnable) {
  GameObject* o = GameObject::Create("o");
  Recorder* r = o->AddComponent<Recorder>(&j);
  // Awake and OnEnable have already run inside AddComponent; only Start is still pending when the
  // component is switched off.
  r->SetEnabled(false);
  Frames(2);
  EXPECT_EQ(Count(j, "r.Start"), 0);
  EXPECT_EQ(Count(j, "r.Update"), 0);
  r->SetEnabled(true);
  Frame();
  EXPECT_EQ(Count(j, "r.Start"), 1);
  EXPECT_EQ(Count(j, "r.Update"), 1);
}

TEST_F(CoreTest, DestroyTakesEffectAtTheEndOfTheFrame) {
  GameObject* victim = GameObject::Create("victim");
  victim->AddComponent<Recorder>(&j, "v");
  Handle<GameObject> handle(victim);

  // Destroyed from another component's Update: still there for the rest of the frame.
  struct Killer : Component {
    Handle<GameObject> target;
    bool sawItAfter = false;
    void Update() override {
      // Once the target is gone the handle tests false, so later updates neither read it nor
      // destroy it again.
      if (!target) return;
      Object::Destroy(target.get());
      sawItAfter = static_cast<bool>(target);
    }
  };
  Frame();  // let the victim start
  Killer* k = GameObject::Create("killer")->AddComponent<Killer>();
  // Update returns early on an empty handle, so the target has to be set before the next frame for
  // the kill to happen in it.
  k->target = handle;
  Frame();
  EXPECT_TRUE(k->sawItAfter);
  EXPECT_FALSE(handle);
  // Counts of exactly one show that the destruction disables the component first and tears it down
  // a single time.
  EXPECT_EQ(Count(j, "v.OnDisable"), 1);
  EXPECT_EQ(Count(j, "v.OnDestroy"), 1);
}

TEST_F(CoreTest, DelayedDestroyCountsScaledTime) {
  Handle<GameObject> h(GameObject::Create("x"));
  // Half a second is 30 frames at normal speed. The 20 frames before the freeze and the 12 after
  // it make 32, about 0.53 s, while the 60 frozen frames would have passed the limit on their own
  // if they counted.
  Object::Destroy(h.get(), 0.5f);
  Frames(20);  // 0.33 s
  EXPECT_TRUE(h);
  Time::timeScale = 0.0f;
  Frames(60);
  EXPECT_TRUE(h);
  Time::timeScale = 1.0f;
  Frames(12);
  EXPECT_FALSE(h);
}

TEST_F(CoreTest, DestroyingAComponentLeavesTheObject) {
  GameObject* o = GameObject::Create("o");
  Recorder* r = o->AddComponent<Recorder>(&j);
  Handle<Recorder> h(r);
  Object::Destroy(r);
  Frame();
  EXPECT_FALSE(h);
  // The lookup goes through o after the frame that removed the component, so the object itself has
  // to outlive it.
  EXPECT_EQ(o->GetComponent<Recorder>(), nullptr);
  EXPECT_EQ(Count(j, "r.OnDestroy"), 1);
}

namespace {

struct Ticker : Component {
  int ticks = 0;
  bool finished = false;
  // Adds one tick after each completed wait and sets finished only after the last. Both parameters
  // are taken by value, so the coroutine keeps its own copies after the call that created it
  // returns.
  Routine Tick(float every, int times) {
    for (int i = 0; i < times; ++i) {
      co_await Wait(every);
      ++ticks;
    }
    finished = true;
  }
};

}  // namespace

TEST_F(CoreTest, RoutinesWaitInScaledTimeAndFreezeAtTimeScaleZero) {
  Ticker* t = GameObject::Create("t")->AddComponent<Ticker>();
  t->StartRoutine(t->Tick(0.5f, 3));
  Frames(31);  // a little over 0.5 s
  EXPECT_EQ(t->ticks, 1);
  Time::timeScale = 0.0f;
  Frames(120);
  EXPECT_EQ(t->ticks, 1);
  Time::timeScale = 1.0f;
  // With the 31 frames before the freeze this makes 92, about 1.53 s of scaled time. That is just
  // enough for the third tick at 1.5 s, with two frames to spare for waits that end between
  // frames.
  Frames(61);
  EXPECT_EQ(t->ticks, 3);
  EXPECT_TRUE(t->finished);
  EXPECT_EQ(Engine::Instance().routineCount(), 0u);
}

TEST_F(CoreTest, RoutinesStopOnDisableAndOnDestroy) {
  for (bool destroy : {false, true}) {
    SCOPED_TRACE(destroy ? "destroy" : "disable");
    GameObject* o = GameObject::Create("t");
    Ticker* t = o->AddComponent<Ticker>();
    t->StartRoutine(t->Tick(0.1f, 100));
    // Seven frames are about 0.117 s: past the first 0.1 s wait, well short of the second.
    Frames(7);
    EXPECT_EQ(t->ticks, 1);
    if (destroy) {
      Object::Destroy(o);
      Frame();
      // The count covers the whole engine, so zero here also needs the routine from the earlier
      // disable pass to be gone.
      EXPECT_EQ(Engine::Instance().routineCount(), 0u);
    } else {
      o->SetActive(false);
      o->SetActive(true);  // a routine does not come back by itself
      // Half a second would bring several more ticks if enabling the object again revived the
      // routine.
      Frames(30);
      EXPECT_EQ(t->ticks, 1);
    }
  }
}

TEST_F(CoreTest, NextFrameResumesOneFrameLater) {
  struct Stepper : Component {
    std::vector<long> frames;
    Routine Run() {
      frames.push_back(Time::frameCount);
      co_await NextFrame();
      frames.push_back(Time::frameCount);
      co_await NextFrame();
      frames.push_back(Time::frameCount);
    }
  };
  Stepper* s = GameObject::Create("s")->AddComponent<Stepper>();
  long start = Time::frameCount;
  // StartRoutine runs the body up to its first wait before returning, which is why the first
  // recorded frame is start itself and not start + 1.
  s->StartRoutine(s->Run());
  Frames(4);
  EXPECT_EQ(s->frames, (std::vector<long>{start, start + 1, start + 2}));
}

TEST_F(CoreTest, FixedStepsRunAtFiftyHertzOfScaledTime) {
  GameObject::Create("a")->AddComponent<Recorder>(&j);
  Frames(60);  // one second
  // 60 frames of 1/60 s hold 50 steps of 0.02 s, so some frames run no fixed step.
  EXPECT_EQ(Count(j, "r.FixedUpdate"), 50);
  Time::timeScale = 0.0f;
  Frames(60);
  EXPECT_EQ(Count(j, "r.FixedUpdate"), 50);
}

TEST_F(CoreTest, ARoutineThatHidesItsOwnObjectStopsAtItsNextWait) {
  struct SelfHider : Component {
    int steps = 0;
    Routine Run() {
      ++steps;
      co_await Wait(0.1f);
      ++steps;
      gameObject()->SetActive(false);  // stops this very routine
      ++steps;                         // the rest of this step still runs
      co_await Wait(0.1f);
      ++steps;
    }
  };
  GameObject* o = GameObject::Create("o");
  SelfHider* h = o->AddComponent<SelfHider>();
  h->StartRoutine(h->Run());
  Frames(30);
  // One step before the first wait and two after it make 3; the fourth would need the second wait
  // to resume.
  EXPECT_EQ(h->steps, 3);
  EXPECT_EQ(Engine::Instance().routineCount(), 0u);

  // Hiding itself before its first wait, inside StartRoutine.
  struct EarlyHider : Component {
    int steps = 0;
    Routine Run() {
      ++steps;
      gameObject()->SetActive(false);
      co_await Wait(0.1f);
      ++steps;
    }
  };
  GameObject* e = GameObject::Create("e");
  EarlyHider* eh = e->AddComponent<EarlyHider>();
  // The object is hidden while StartRoutine is still running the body, so the routine must be
  // dropped even though it has not reached a wait yet.
  eh->StartRoutine(eh->Run());
  Frames(30);
  EXPECT_EQ(eh->steps, 1);
  EXPECT_EQ(Engine::Instance().routineCount(), 0u);
}

// Only Update overridden: LateUpdate and FixedUpdate fall back to the base
// once, and the engine stops calling them; Update keeps coming, in
// activation order, across a toggle and after a copy of the object.
TEST_F(CoreTest, OnlyTheOverriddenPerFrameMethodsKeepBeingCalled) {
  struct UpdateOnly : Component {
    std::vector<std::string>* journal = nullptr;
    std::string id;
    int lateFallbacks = 0;
    void Update() override { journal->push_back(id); }
    void LateUpdate() override {
      ++lateFallbacks;
      Component::LateUpdate();  // the base: "nothing here"
    }
  };
  // The journal pointer is null until it is set here, after AddComponent. That works because
  // Update first runs in a later frame.
  auto make = [&](const char* id) {
    auto* c = GameObject::Create(id)->AddComponent<UpdateOnly>();
    c->journal = &j;
    c->id = id;
    return c;
  };
  UpdateOnly* a = make("a");
  UpdateOnly* b = make("b");
  Frames(3);
  EXPECT_EQ(j, (std::vector<std::string>{"a", "b", "a", "b", "a", "b"}));
  EXPECT_EQ(a->lateFallbacks, 1) << "left out of LateUpdate after its first";
  j.clear();
  a->gameObject()->SetActive(false);
  a->gameObject()->SetActive(true);  // now activated after b
  Frame();
  EXPECT_EQ(j, (std::vector<std::string>{"b", "a"}));
  // Toggling moves the component to the end of the update order but does not make the engine try
  // LateUpdate again.
  EXPECT_EQ(a->lateFallbacks, 1);
  j.clear();
  // The copy takes over b's journal pointer and counter as well as its id, so the id is changed
  // before the next frame to tell the two apart.
  auto* copy = Instantiate(b->gameObject())->GetComponent<UpdateOnly>();
  copy->id = "copy";
  Frame();
  EXPECT_EQ(j, (std::vector<std::string>{"b", "a", "copy"}));
  EXPECT_EQ(copy->lateFallbacks, 1)
      << "copied with b's count, and never called: a copy knows what its class leaves out";
  j.clear();
  Object::Destroy(a->gameObject());  // at the end of the next frame
  Frames(2);
  // Destroy is called between frames, so a still gets the first of the two updates and is missing
  // from the second.
  EXPECT_EQ(j, (std::vector<std::string>{"b", "a", "copy", "b", "copy"}));

  // A class whose own parent class overrides Update is updated too.
  struct Inherited : UpdateOnly {};
  j.clear();
  auto* inherited = GameObject::Create("inherited")->AddComponent<Inherited>();
  inherited->journal = &j;
  inherited->id = "inherited";
  Frame();
  EXPECT_EQ(j, (std::vector<std::string>{"b", "copy", "inherited"}));
}
