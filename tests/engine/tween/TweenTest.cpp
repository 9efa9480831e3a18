/*
 * Runs tweens inside a live engine and checks the values, states and callbacks that result. Each
 * test makes its tweens through the Tweens functions, steps the engine by a set number of frames
 * and compares, so frame counts serve as the clock: eight frames are one second. The returned
 * handle steers or inspects the tween, also after it has ended. Tests that loop over cases call
 * SetUp() again so that each case begins on a fresh scene.
 */
#include "TweenFixture.h"

#include "engine/core/Object.h"

using namespace engine;

TEST_F(TweenTest, StartValueIsReadAtFirstUpdateNotWhenMade) {
  Transform* t = NewTransform();
  auto tween = Tweens::LocalMove(t, Vector3(2, 0, 0), 1.0f)->SetEase(Ease::Linear);
  t->SetLocalPosition(Vector3(10, 4, 0));  // after the tween was made, before it ran
  Frames(4);
  // Half of the second has passed: x is 10 + (2 - 10) * 0.5 = 6 and y is 4 - 4 * 0.5 = 2.
  EXPECT_EQ(tween->startValue(), Vector3(10, 4, 0));
  EXPECT_TRUE(Approximately(t->localPosition(), Vector3(6, 2, 0)));
  Frames(4);
  EXPECT_EQ(t->localPosition(), Vector3(2, 0, 0));
  EXPECT_FALSE(tween->IsActive());
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
  Transform* t = NewTransform();
  Tweens::Scale(t, 3.0f, 1.0f);
  Frames(4);
  // Out-quad at half time is 1 - 0.5 * 0.5 = 0.75, which gives a scale of 2.5; a linear tween
  // would be at 2.
  EXPECT_NEAR(t->localScale().x, 1.0f + 2.0f * 0.75f, 1e-5f);
}

TEST_F(TweenTest, FromTweenStartsAtTheGivenValueAndEndsAtTheCurrentOne) {
  Transform* t = NewTransform();
  t->SetLocalScale(Vector3(2, 2, 2));
  auto tween = Tweens::Scale(t, Vector3::zero(), 1.0f)->From()->SetEase(Ease::Linear)->SetDelay(0.5f);
  t->SetLocalScale(Vector3(4, 4, 4));  // the "current" value is the one at the first update
  Frame();
  EXPECT_EQ(t->localScale(), Vector3::zero()) << "the start shows through the delay";
  // With the frame above this makes eight: four for the delay and four into the tween, so the
  // scale is half of 4.
  Frames(3 + 4);
  EXPECT_TRUE(Approximately(t->localScale(), Vector3(2, 2, 2)));
  Frames(4);
  EXPECT_EQ(t->localScale(), Vector3(4, 4, 4));
  EXPECT_EQ(tween->endValue(), Vector3(4, 4, 4));
}

TEST_F(TweenTest, DelayWaitsThenReadsTheStartWhenItEnds) {
  Transform* t = NewTransform();
  auto tween = Tweens::LocalMoveX(t, 8.0f, 1.0f)->SetEase(Ease::Linear)->SetDelay(0.5f)->OnStart(Note("start"));
  Frames(2);
  t->SetLocalPosition(Vector3(4, 1, 0));  // moved during the delay: the tween starts from here
  Frames(2);
  EXPECT_EQ(log, (std::vector<std::string>{"start@0.500"}));
  EXPECT_EQ(t->localPosition(), Vector3(4, 1, 0));
  Frames(4);
  EXPECT_TRUE(Approximately(t->localPosition(), Vector3(6, 1, 0)));
  // One second has passed since the tween was made, but the delay counts in neither figure.
  EXPECT_FLOAT_EQ(tween->Elapsed(), 0.5f);
  EXPECT_FLOAT_EQ(tween->Duration(), 1.0f);
}

TEST_F(TweenTest, Loops) {
  struct Case {
    int loops;
    LoopType type;
    float at;          // seconds
    float valueAt;     // value then
    float finalValue;  // after all loops
  };
  // At 2.25 s two loops are done and the third is a quarter through: Restart gives 0.25,
  // Incremental adds the finished loops for 2.25. Yoyo runs each second loop backwards, so 1.5 s
  // reads 0.5 on the way down. An even Yoyo count ends back at 0, an odd one at 1.
  const Case cases[] = {
      {3, LoopType::Restart, 2.25f, 0.25f, 1.0f},     {2, LoopType::Yoyo, 1.5f, 0.5f, 0.0f},
      {2, LoopType::Yoyo, 1.75f, 0.25f, 0.0f},        {3, LoopType::Yoyo, 2.25f, 0.25f, 1.0f},
      {3, LoopType::Incremental, 2.25f, 2.25f, 3.0f},
  };
  for (const Case& c : cases) {
    SetUp();
    float value = -1.0f;
    int steps = 0, completes = 0;
    auto tween = Tweens::Float(0.0f, 1.0f, 1.0f, [&](float v) { value = v; })
                     ->SetEase(Ease::Linear)
                     ->SetLoops(c.loops, c.type)
                     ->OnStepComplete([&] { ++steps; })
                     ->OnComplete([&] { ++completes; });
    Frames(static_cast<int>(c.at / kDt));
    EXPECT_NEAR(value, c.valueAt, 1e-5f) << c.loops << " loops, type " << static_cast<int>(c.type);
    // Five more seconds outlast the longest case. The last loop counts as a step too, while
    // OnComplete fires once for the whole tween.
    Frames(40);
    EXPECT_EQ(value, c.finalValue);
    EXPECT_EQ(steps, c.loops);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(tween->IsActive());
  }
}

TEST_F(TweenTest, EndlessYoyoPulseRunsUntilKilled) {
  Transform* t = NewTransform();
  auto pulse = Tweens::Scale(t, 1.1f, 0.5f)->SetEase(Ease::Linear)->SetLoops(-1, LoopType::Yoyo);
  int completes = 0;
  pulse->OnComplete([&] { ++completes; });
  Frames(80);  // 10 s: twenty half-cycles, back at the start
  EXPECT_TRUE(pulse->IsPlaying());
  EXPECT_NEAR(t->localScale().x, 1.0f, 1e-5f);
  Frames(2);  // a quarter second into the way up
  EXPECT_NEAR(t->localScale().x, 1.05f, 1e-5f);
  EXPECT_EQ(pulse->CompletedLoops(), 20);
  EXPECT_EQ(Tweens::Count(t), 1);
  pulse->Kill();
  Frame();
  EXPECT_EQ(Tweens::Count(t), 0);
  EXPECT_EQ(completes, 0);
  EXPECT_NEAR(t->localScale().x, 1.05f, 1e-5f);
}

TEST_F(TweenTest, TimeScaleZeroFreezesScaledTweensWhileUnscaledOnesRun) {
  Transform* scaled = NewTransform("scaled");
  Transform* unscaled = NewTransform("unscaled");
  Tweens::LocalMoveX(scaled, 1.0f, 1.0f)->SetEase(Ease::Linear);
  Tweens::LocalMoveX(unscaled, 1.0f, 1.0f)->SetEase(Ease::Linear)->SetUpdate(true);
  Frames(2);
  Time::timeScale = 0.0f;
  // Half a second passes for the unscaled tween alone: 0.25 + 0.5 = 0.75. The scaled one later
  // goes on from 0.25 without catching up.
  Frames(4);
  EXPECT_FLOAT_EQ(scaled->localPosition().x, 0.25f);
  EXPECT_FLOAT_EQ(unscaled->localPosition().x, 0.75f);
  Time::timeScale = 1.0f;
  Frame();
  EXPECT_FLOAT_EQ(scaled->localPosition().x, 0.375f);
}

TEST_F(TweenTest, PausePlayAndKillByTarget) {
  Transform* a = NewTransform("a");
  Transform* b = NewTransform("b");
  Tweens::LocalMoveX(a, 1.0f, 1.0f)->SetEase(Ease::Linear)->OnKill(Note("a1.kill"))->OnComplete(Note("a1.done"));
  Tweens::Scale(a, 2.0f, 1.0f)->SetEase(Ease::Linear);
  auto onB = Tweens::LocalMoveX(b, 1.0f, 1.0f)->SetEase(Ease::Linear)->OnComplete(Note("b.done"));
  float counter = 0.0f;
  // Tied to the game object, not to its transform. These are separate targets, so pausing or
  // killing by the transform must leave this tween running.
  Tweens::Float(
      0.0f, 1.0f, 1.0f, [&](float v) { counter = v; }, a->gameObject())
      ->SetEase(Ease::Linear);
  Frame();
  EXPECT_EQ(Tweens::Count(a), 2);
  EXPECT_EQ(Tweens::Count(a->gameObject()), 1);

  EXPECT_EQ(Tweens::Pause(a), 2);
  Frames(2);
  EXPECT_FLOAT_EQ(a->localPosition().x, 0.125f);
  EXPECT_FLOAT_EQ(a->localScale().x, 1.125f);
  EXPECT_FLOAT_EQ(b->localPosition().x, 0.375f);
  EXPECT_FLOAT_EQ(counter, 0.375f);

  EXPECT_EQ(Tweens::Play(a), 2);
  Frame();
  EXPECT_FLOAT_EQ(a->localPosition().x, 0.25f);

  // A plain Kill fires OnKill and leaves the value where it is. With true the tween jumps to its
  // end and fires OnComplete, so b lands on 1.
  EXPECT_EQ(Tweens::Kill(a), 2);
  EXPECT_EQ(Tweens::Kill(b, true), 1);
  EXPECT_EQ(Tweens::Count(a), 0);
  EXPECT_EQ(Tweens::Count(b), 0);
  EXPECT_EQ(b->localPosition().x, 1.0f);
  EXPECT_EQ(log, (std::vector<std::string>{"a1.kill@0.500", "b.done@0.500"}));
  Frame();
  EXPECT_FLOAT_EQ(a->localPosition().x, 0.25f);
  EXPECT_FALSE(onB->IsActive());
}

TEST_F(TweenTest, DestroyedTargetKillsItsTweensQuietly) {
  for (bool immediate : {false, true}) {
    SetUp();
    GameObject* go = GameObject::Create("doomed");
    Transform* t = go->transform();
    int calls = 0;
    auto count = [&calls] { ++calls; };
    auto move = Tweens::LocalMove(t, Vector3(1, 1, 1), 1.0f)->OnUpdate(count)->OnComplete(count)->OnKill(count);
    auto seq = Tweens::Sequence();
    seq->Append(Tweens::Scale(t, 2.0f, 0.5f))->AppendCallback(count)->OnComplete(count)->OnKill(count);
    Frame();
    calls = 0;
    if (immediate) {
      Object::DestroyImmediate(go);
    } else {
      Object::Destroy(go);
      Frame();  // the destroy lands at the end of this frame
      // The tweens may still have run during the frame of the destroy; only calls after it count.
      calls = 0;
    }
    // Ten frames are 1.25 s, longer than both tweens, so a survivor would complete and be counted.
    Frames(10);
    EXPECT_EQ(calls, 0) << (immediate ? "DestroyImmediate" : "Destroy");
    EXPECT_FALSE(move->IsActive());
    EXPECT_FALSE(seq->IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    // The handles we kept stay safe to use.
    move->Pause();
    move->Restart();
    move->Complete();
    seq->Kill(true);
    EXPECT_EQ(calls, 0);
  }
}

TEST_F(TweenTest, KeptHandleIsHarmlessAfterTheTweenEnded) {
  Transform* t = NewTransform();
  int completes = 0;
  TweenPtr wobble = Tweens::Scale(t, Vector3(1.3f, 0.7f, 1), 0.2f)->OnComplete([&] {
    ++completes;
    Tweens::Scale(t, Vector3::one(), 0.1f);  // chained from the callback, as the body's wobble does
  });
  Frames(2);
  EXPECT_TRUE(wobble->IsComplete());
  EXPECT_FALSE(wobble->IsActive());
  wobble->Pause();
  wobble->Play();
  // Auto-kill was left on, so this handle cannot revive the tween as Restart() does in the next
  // test, and OnComplete must not fire again.
  wobble->Restart();
  wobble->Kill(true);
  Frames(2);
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(t->localScale(), Vector3::one());
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, RestartAndAutoKillOff) {
  float value = 0.0f;
  auto tween = Tweens::Float(0.0f, 1.0f, 0.5f, [&](float v) { value = v; })->SetEase(Ease::Linear)->SetAutoKill(false);
  Frames(6);
  EXPECT_TRUE(tween->IsComplete());
  EXPECT_TRUE(tween->IsActive());
  EXPECT_FALSE(tween->IsPlaying());
  tween->Restart();
  // Restart() writes the start value at once, before another frame runs.
  EXPECT_EQ(value, 0.0f);
  Frame();
  EXPECT_FLOAT_EQ(value, 0.25f);
  EXPECT_TRUE(tween->IsPlaying());
}

TEST_F(TweenTest, CallbacksMayKillOrCompleteTheirOwnTween) {
  Transform* t = NewTransform();
  auto selfKilling = Tweens::LocalMoveX(t, 1.0f, 1.0f)->SetEase(Ease::Linear);
  // Holding itself by value makes a cycle the library must break when it lets go.
  selfKilling->OnUpdate([selfKilling] { selfKilling->Kill(); })->OnComplete([selfKilling] { FAIL(); });
  // Declared first because the lambda below captures it by reference; it is called in a later
  // frame, once the assignment is done.
  TweenPtr selfCompleting;
  int completes = 0;
  selfCompleting =
      Tweens::Scale(t, 2.0f, 1.0f)->OnUpdate([&] { selfCompleting->Complete(); })->OnComplete([&] { ++completes; });
  Frames(3);
  // The value is applied before OnUpdate runs, so a kill from the first update leaves one step,
  // 0.125, behind.
  EXPECT_FLOAT_EQ(t->localPosition().x, 0.125f);
  EXPECT_EQ(t->localScale(), Vector3(2, 2, 2));
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, IntegerCounterStepsThroughRoundedValuesAndEndsOnTarget) {
  for (auto [from, to] : {std::pair{120, 121}, std::pair{1500, 1000}}) {
    SetUp();
    std::vector<int> shown;
    Tweens::Int(from, to, 1.0f, [&](int v) { shown.push_back(v); })->SetDelay(0.75f);
    Frames(20);
    ASSERT_FALSE(shown.empty());
    ASSERT_EQ(shown.size(), 9u);  // the start, as the delay ends, then eight steps
    EXPECT_EQ(shown[0], from);
    // The share is 1 - (7/8)^2 = 0.234, so 1500 - 500 * 0.234 = 1382.8 shows as 1383, and 120.23
    // shows as 120.
    EXPECT_EQ(shown[1], from < to ? 120 : 1383);  // out-quad at 1/8: 23.4% of the way, rounded
    EXPECT_EQ(shown.back(), to);
    // Repeated values are reported as well, so the check allows equal neighbours in either
    // direction.
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()) || std::is_sorted(shown.rbegin(), shown.rend()));
  }
}

TEST_F(TweenTest, EngineResetKillsEverythingWithoutCallbacks) {
  Transform* t = NewTransform();
  int calls = 0;
  auto tween = Tweens::LocalMoveX(t, 1.0f, 1.0f)->OnKill([&] { ++calls; })->OnComplete([&] { ++calls; });
  Frame();
  // Unlike Kill(), a reset must not fire OnKill.
  Engine::Instance().Reset();
  EXPECT_FALSE(tween->IsActive());
  EXPECT_EQ(Tweens::ActiveCount(), 0);
  EXPECT_EQ(calls, 0);
}
