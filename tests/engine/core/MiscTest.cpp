#include "CoreFixture.h"

#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"

#include <set>
#include <thread>

using namespace engine;

TEST(EventTest, ListenerMayRemoveItselfDuringARaise) {
  Event<int> e;
  std::vector<std::string> calls;
  int self = 0;
  e.Add([&](int v) { calls.push_back("a" + std::to_string(v)); });
  self = e.Add([&](int v) {
    calls.push_back("b" + std::to_string(v));
    e.Remove(self);
  });
  e.Add([&](int v) {
    calls.push_back("c" + std::to_string(v));
    e.Add([&](int w) { calls.push_back("late" + std::to_string(w)); });
  });
  e.Invoke(1);
  e.Invoke(2);
  // b ran in the first raise even though it removed itself; the listener
  // added during the first raise only hears the second.
  EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "c1", "a2", "c2", "late2"}));
}

TEST(RandomTest, RangesKeepTheirBounds) {
  Random::InitState(1234);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    int v = Random::Range(0, 3);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 3);
    seen.insert(v);
    float f = Random::Range(-2.0f, 5.0f);
    ASSERT_GE(f, -2.0f);
    ASSERT_LE(f, 5.0f);
  }
  EXPECT_EQ(seen.size(), 3u);
  EXPECT_EQ(Random::Range(4, 4), 4);
  EXPECT_EQ(Random::Range(7, 2), 7);
  EXPECT_FLOAT_EQ(Random::Range(1.5f, 1.5f), 1.5f);
}

TEST(RandomTest, SameSeedSameSequenceAndGuidsStayUnseeded) {
  Random::InitState(99);
  int a = Random::Range(0, 1000000);
  std::string g1 = Guid::NewGuid();
  Random::InitState(99);
  int b = Random::Range(0, 1000000);
  std::string g2 = Guid::NewGuid();
  EXPECT_EQ(a, b);
  EXPECT_NE(g1, g2);
  EXPECT_EQ(g1.size(), 36u);
  EXPECT_EQ(g1[14], '4');
}

TEST_F(CoreTest, PostedTasksRunAtTheNextFrameInOrder) {
  std::vector<int> order;
  std::thread worker([&] {
    for (int i = 0; i < 5; ++i) MainThread::Post([&order, i] { order.push_back(i); });
  });
  worker.join();
  EXPECT_TRUE(order.empty());
  EXPECT_TRUE(MainThread::IsMainThread());
  Frame();
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST_F(CoreTest, PauseAndQuitReachComponentsAndListeners) {
  struct Listener : Component {
    std::vector<std::string> got;
    void OnApplicationPause(bool p) override { got.push_back(p ? "pause" : "resume"); }
    void OnApplicationQuit() override { got.push_back("quit"); }
  };
  Listener* l = GameObject::Create("l")->AddComponent<Listener>();
  int quits = 0;
  Engine::Instance().applicationQuit.Add([&] { ++quits; });
  Engine::Instance().SetApplicationPaused(true);
  Engine::Instance().SetApplicationPaused(true);  // no change, no second call
  Engine::Instance().SetApplicationPaused(false);
  Engine::Instance().Quit();
  EXPECT_EQ(l->got, (std::vector<std::string>{"pause", "resume", "quit"}));
  EXPECT_EQ(quits, 1);
  EXPECT_TRUE(Engine::Instance().quitRequested());
}

TEST_F(CoreTest, PauseLastsWhileAnyHolderHoldsIt) {
  // The page is hidden while a full-screen ad is up: the ad closing does not
  // resume a game whose page is still away, nor does the page coming back
  // resume it under an ad.
  using Holder = Engine::PauseHolder;
  std::vector<bool> raised;
  Engine& e = Engine::Instance();
  int listener = e.applicationPause.Add([&](bool p) { raised.push_back(p); });
  e.SetApplicationPaused(true, Holder::FullScreenAd);
  e.SetApplicationPaused(true, Holder::Shell);
  e.SetApplicationPaused(false, Holder::FullScreenAd);
  EXPECT_TRUE(e.applicationPaused());
  e.SetApplicationPaused(true, Holder::FullScreenAd);
  e.SetApplicationPaused(false);  // the shell's, by default
  EXPECT_TRUE(e.applicationPaused());
  e.SetApplicationPaused(false, Holder::FullScreenAd);
  EXPECT_FALSE(e.applicationPaused());
  EXPECT_EQ(raised, (std::vector<bool>{true, false}));
  e.applicationPause.Remove(listener);
}

// The window or page away: the frames that still come (a desktop window that
// lost focus) move no game time, no update, no routine; unscaled time goes on.
// Going away interrupts the game once; an ad's pause alone does not.
TEST_F(CoreTest, WhileTheShellIsAwayGameTimeStandsStill) {
  struct Counter : Component {
    int updates = 0, fixed = 0, waits = 0;
    void Start() override { StartRoutine(Tick()); }
    void Update() override { ++updates; }
    void FixedUpdate() override { ++fixed; }
    Routine Tick() {
      while (true) {
        co_await Wait(0.1f);
        ++waits;
      }
    }
  };
  using Holder = Engine::PauseHolder;
  Engine& e = Engine::Instance();
  Counter* c = GameObject::Create("c")->AddComponent<Counter>();
  int interruptions = 0;
  const int listener = e.interrupted.Add([&] { ++interruptions; });
  Frames(6);
  ASSERT_GT(c->updates, 0);

  e.SetApplicationPaused(true, Holder::FullScreenAd);
  EXPECT_EQ(interruptions, 0) << "an ad is no interruption";
  e.SetApplicationPaused(false, Holder::FullScreenAd);

  e.SetApplicationPaused(true);
  EXPECT_EQ(interruptions, 1);
  EXPECT_TRUE(e.away());
  const double time = Time::time, unscaled = Time::unscaledTime;
  const int updates = c->updates, fixed = c->fixed, waits = c->waits;
  Frames(60);  // a second away
  EXPECT_EQ(Time::time, time);
  EXPECT_EQ(c->updates, updates);
  EXPECT_EQ(c->fixed, fixed);
  EXPECT_EQ(c->waits, waits);
  EXPECT_NEAR(Time::unscaledTime - unscaled, 1.0, 1e-3);
  e.SetApplicationPaused(true, Holder::FullScreenAd);  // an ad while away: still one interruption
  e.SetApplicationPaused(false, Holder::FullScreenAd);
  EXPECT_EQ(interruptions, 1);

  e.SetApplicationPaused(false);
  EXPECT_FALSE(e.away());
  Frames(6);
  EXPECT_GT(Time::time, time);
  EXPECT_EQ(c->updates, updates + 6);
  EXPECT_EQ(interruptions, 1) << "coming back is no second interruption";
  e.interrupted.Remove(listener);
}

TEST_F(CoreTest, SuspendedFramesFreezeScaledTimeButRunOverlayHooks) {
  int overlay = 0, tweens = 0;
  int a = Engine::Instance().AddHook(FramePhase::Overlay, [&] { ++overlay; });
  int b = Engine::Instance().AddHook(FramePhase::Tweens, [&] { ++tweens; });
  Engine::Instance().SetSuspended(true);
  double t = Time::time;
  Frames(10);
  EXPECT_EQ(Time::time, t);
  EXPECT_EQ(overlay, 10);
  EXPECT_EQ(tweens, 0);
  Engine::Instance().SetSuspended(false);
  Frame();
  EXPECT_EQ(tweens, 1);
  Engine::Instance().RemoveHook(a);
  Engine::Instance().RemoveHook(b);
}

// A phase runs the hooks it began with: one may remove itself or a later one
// (that one still runs this time), or add one (it runs from the next frame).
TEST_F(CoreTest, HooksChangedWhileTheirPhaseRunsTakeEffectNextFrame) {
  Engine& e = Engine::Instance();
  std::vector<std::string> ran;
  int self = 0, later = 0, added = 0;
  const std::string tag(200, 's');  // a capture too big to live inside the function object
  self = e.AddHook(
      FramePhase::Overlay,
      [&, tag] {
        ran.push_back(tag.substr(0, 4) == "ssss" ? "self" : "broken");
        e.RemoveHook(self);
        e.RemoveHook(later);
        added = e.AddHook(
            FramePhase::Overlay, [&] { ran.push_back("added"); }, 10);
      },
      1);
  later = e.AddHook(
      FramePhase::Overlay, [&] { ran.push_back("later"); }, 2);
  Frame();
  EXPECT_EQ(ran, (std::vector<std::string>{"self", "later"}));
  ran.clear();
  Frame();
  EXPECT_EQ(ran, (std::vector<std::string>{"added"}));
  e.RemoveHook(added);
}

TEST_F(CoreTest, PausingFromInsideAnUpdateLeavesTheFrameIntact) {
  struct Counter : Component {
    int updates = 0;
    void Update() override { ++updates; }
  };
  struct Pauser : Component {
    void Update() override {
      Engine::Instance().SetApplicationPaused(true);
      Engine::Instance().SetApplicationPaused(false);
    }
  };
  std::vector<Counter*> counters;
  for (int i = 0; i < 3; ++i) counters.push_back(GameObject::Create("c")->AddComponent<Counter>());
  GameObject::Create("p")->AddComponent<Pauser>();
  for (int i = 0; i < 3; ++i) counters.push_back(GameObject::Create("c")->AddComponent<Counter>());
  Frames(2);
  for (Counter* c : counters) EXPECT_EQ(c->updates, 2);
}
