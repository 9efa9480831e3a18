#include "TweenFixture.h"

using namespace engine;

TEST_F(TweenTest, SequenceTimingOfAppendJoinInsertIntervalAndCallbacks) {
  Transform* t = NewTransform();
  auto a = Tweens::LocalMoveX(t, 1.0f, 0.5f)->OnStart(Note("A.start"))->OnComplete(Note("A.done"));
  auto b = Tweens::Scale(t, 2.0f, 0.25f)->OnStart(Note("B.start"))->OnComplete(Note("B.done"));
  auto c = Tweens::LocalMoveY(t, 1.0f, 0.25f)->OnStart(Note("C.start"))->OnComplete(Note("C.done"));
  auto d = Tweens::Float(0.0f, 1.0f, 0.25f, [](float) {})->OnStart(Note("D.start"))->OnComplete(Note("D.done"));
  auto s = Tweens::Sequence();
  s->Append(a)
      ->Join(b)
      ->AppendInterval(0.25f)
      ->AppendCallback(Note("cb1"))
      ->Append(c)
      ->Insert(0.25f, d)
      ->InsertCallback(0.125f, Note("cb0"))
      ->OnStart(Note("seq.start"))
      ->OnComplete(Note("seq.done"));
  EXPECT_FLOAT_EQ(s->Duration(), 1.0f);
  EXPECT_EQ(Tweens::ActiveCount(), 1) << "the steps now belong to the sequence";
  Frames(10);
  EXPECT_EQ(log, (std::vector<std::string>{"seq.start@0.125", "A.start@0.125", "B.start@0.125", "cb0@0.125",
                                           "B.done@0.250", "D.start@0.250", "A.done@0.500", "D.done@0.500", "cb1@0.750",
                                           "C.start@0.750", "C.done@1.000", "seq.done@1.000"}));
  EXPECT_EQ(t->localPosition(), Vector3(1, 1, 0));
  EXPECT_EQ(t->localScale(), Vector3(2, 2, 2));
  EXPECT_FALSE(s->IsActive());
}

TEST_F(TweenTest, LaterStepsReadTheirStartWhenTheSequenceReachesThem) {
  Transform* t = NewTransform();
  auto s = Tweens::Sequence();
  s->Append(Tweens::Scale(t, Vector3(1.5f, 0.5f, 1), 0.25f)->SetEase(Ease::Linear))
      ->Append(Tweens::Scale(t, Vector3::one(), 0.25f)->SetEase(Ease::Linear));
  // At 0.375 s the second step is half done, between (1.5, 0.5) and (1, 1). Had it read its start
  // when it was made, the scale would be 1 throughout that step.
  Frames(3);
  EXPECT_TRUE(Approximately(t->localScale(), Vector3(1.25f, 0.75f, 1)));  // halfway back from the first step's end
  Frame();
  EXPECT_EQ(t->localScale(), Vector3::one());
}

TEST_F(TweenTest, PrependAndNestedSequences) {
  Transform* t = NewTransform();
  auto inner = Tweens::Sequence();
  inner->Append(Tweens::LocalMoveX(t, 1.0f, 0.25f)->OnStart(Note("X.start")))->AppendCallback(Note("inner.cb"));
  auto outer = Tweens::Sequence();
  // Each prepend pushes back what is already there: the inner sequence moves from 0 to 0.25, then
  // to 0.5 once the Y move goes in front. The total is 0.25 + 0.25 + 0.25.
  outer->Append(inner)
      ->PrependInterval(0.25f)
      ->Prepend(Tweens::LocalMoveY(t, 1.0f, 0.25f)->OnStart(Note("Y.start")))
      ->OnComplete(Note("outer.done"));
  EXPECT_FLOAT_EQ(outer->Duration(), 0.75f);
  EXPECT_EQ(Tweens::Count(t), 1) << "a sequence counts as acting on its tweens' targets";
  Frames(8);
  EXPECT_EQ(log, (std::vector<std::string>{"Y.start@0.125", "X.start@0.500", "inner.cb@0.750", "outer.done@0.750"}));
  EXPECT_EQ(t->localPosition(), Vector3(1, 1, 0));
}

TEST_F(TweenTest, SequenceLoops) {
  // Restart: callbacks at the start fire again each loop and the steps rewind.
  Transform* t = NewTransform();
  auto s = Tweens::Sequence();
  s->Append(Tweens::LocalMoveX(t, 1.0f, 0.5f)->SetEase(Ease::Linear))
      ->InsertCallback(0.0f, Note("zero"))
      ->AppendCallback(Note("end"))
      ->SetLoops(2);
  // 0.625 s is 0.125 s into the second loop, a quarter of the 0.5 s move.
  Frames(5);
  EXPECT_FLOAT_EQ(t->localPosition().x, 0.25f);
  Frames(5);
  // The frame at 0.5 s closes one loop and opens the next, so both callbacks fire in it, the end
  // before the start.
  EXPECT_EQ(log, (std::vector<std::string>{"zero@0.125", "end@0.500", "zero@0.500", "end@1.000"}));
  EXPECT_EQ(t->localPosition().x, 1.0f);

  // Yoyo: the second loop plays the steps backwards, ending at the start.
  Transform* u = NewTransform();
  auto y = Tweens::Sequence();
  y->Append(Tweens::LocalMoveX(u, 1.0f, 0.5f)->SetEase(Ease::Linear))->SetLoops(2, LoopType::Yoyo);
  // 0.75 s is halfway through the backward loop.
  Frames(6);
  EXPECT_FLOAT_EQ(u->localPosition().x, 0.5f);
  Frames(4);
  EXPECT_EQ(u->localPosition().x, 0.0f);
  EXPECT_FALSE(y->IsActive());
}

TEST_F(TweenTest, CompletingASequenceRunsTheRestInOrder) {
  Transform* t = NewTransform();
  auto s = Tweens::Sequence();
  s->AppendCallback(Note("first"))
      ->Append(Tweens::LocalMoveX(t, 3.0f, 1.0f)->OnComplete(Note("move.done")))
      ->AppendCallback(Note("last"))
      ->OnComplete(Note("seq.done"))
      ->OnKill(Note("seq.kill"));
  Frame();
  // Killing with true first plays out what is left without any time passing, so every stamp stays
  // 0.125, and only then reports the kill. The callback that already ran does not fire again.
  s->Kill(true);
  EXPECT_EQ(log, (std::vector<std::string>{"first@0.125", "move.done@0.125", "last@0.125", "seq.done@0.125",
                                           "seq.kill@0.125"}));
  EXPECT_EQ(t->localPosition().x, 3.0f);
}

TEST_F(TweenTest, SequenceCallbackMayKillItsSequence) {
  Transform* t = NewTransform();
  SequencePtr s = Tweens::Sequence();
  // The kill comes at 0.25 s, just where the Y move would begin. Y staying at 0 shows that no
  // later step runs, not even in the same frame.
  s->Append(Tweens::LocalMoveX(t, 1.0f, 0.25f)->SetEase(Ease::Linear))
      ->AppendCallback([&] { s->Kill(); })
      ->Append(Tweens::LocalMoveY(t, 1.0f, 0.25f))
      ->AppendCallback(Note("never"));
  Frames(6);
  EXPECT_EQ(t->localPosition(), Vector3(1, 0, 0));
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(s->IsActive());
}

TEST_F(TweenTest, OneLongFrameKeepsTimelineOrder) {
  auto s = Tweens::Sequence();
  s->Append(Tweens::Float(0.0f, 1.0f, 0.1f, [](float) {})->OnStart(Note("A.start"))->OnComplete(Note("A.done")))
      ->AppendCallback(Note("afterA"))
      ->InsertCallback(0.05f, Note("early"));
  // One frame jumps over the whole 0.1 s sequence. Events still run by their place on the
  // timeline, 0, 0.05, 0.1, and at the shared 0.1 the tween's end precedes the callback appended
  // after it.
  Frame(0.3f);
  EXPECT_EQ(log, (std::vector<std::string>{"A.start@0.300", "early@0.300", "A.done@0.300", "afterA@0.300"}));
}
