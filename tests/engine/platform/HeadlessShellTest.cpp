/*
 * Runs the windowless frame loop and checks how it ends: by frame limit, stop condition, quit
 * request or SIGTERM. A FrameEnd hook counts frames and records the frame time, and a quit
 * listener counts how often quitting is raised. Tests that end the loop from within add a second
 * hook that reads the first one's count.
 */
#include "engine/platform/HeadlessShell.h"
#include "tests/support/EngineTest.h"

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/platform/QuitSignals.h"

#include <gtest/gtest.h>

#include <csignal>

namespace engine {
namespace {

class HeadlessShellTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The quit request is shared by the whole process; one left over would end the next loop
    // early.
    QuitSignals::Clear();
    hook_ = Engine::Instance().AddHook(FramePhase::FrameEnd, [this] {
      ++frames_;
      lastDelta_ = Time::unscaledDeltaTime;
    });
    quitListener_ = Engine::Instance().applicationQuit.Add([this] { ++quits_; });
  }
  void TearDown() override {
    Engine::Instance().RemoveHook(hook_);
    Engine::Instance().applicationQuit.Remove(quitListener_);
    QuitSignals::Uninstall();
    QuitSignals::Clear();
    EngineTest::TearDown();
  }
  int hook_ = 0;
  int quitListener_ = 0;
  long frames_ = 0;
  float lastDelta_ = 0.0f;
  int quits_ = 0;
};

TEST_F(HeadlessShellTest, RunsTheFrameLimitWithAFixedFrameTimeThenQuits) {
  // A size the shell must replace with its own, as checked after the run.
  Screen::width = 10;
  Screen::height = 10;
  HeadlessShell::Config config;
  config.limits.frameLimit = 90;
  EXPECT_EQ(HeadlessShell(config).Run(), 90);
  EXPECT_EQ(frames_, 90);
  EXPECT_FLOAT_EQ(lastDelta_, 1.0f / 60.0f);
  // 90 frames of 1/60 s make 1.5 s, however long the run really took.
  EXPECT_NEAR(Time::time, 1.5, 1e-4);
  EXPECT_EQ(Screen::width, 1080);
  EXPECT_EQ(Screen::height, 1920);
  // Running out of frames still quits properly, so preferences get flushed.
  EXPECT_EQ(quits_, 1);
  EXPECT_TRUE(Engine::Instance().quitRequested());
}

TEST_F(HeadlessShellTest, FrameTimeIsConfigurable) {
  HeadlessShell::Config config;
  config.frameTime = 0.25f;
  config.limits.frameLimit = 4;
  HeadlessShell(config).Run();
  EXPECT_FLOAT_EQ(lastDelta_, 0.25f);
  EXPECT_NEAR(Time::time, 1.0, 1e-5);
}

TEST_F(HeadlessShellTest, StopsOnAStopConditionOrAQuitRequest) {
  HeadlessShell::Config byCondition;
  // Looked at after a frame has ended: the seventh raises frames_ to 7 and no eighth starts.
  byCondition.limits.stop = [this] { return frames_ >= 7; };
  EXPECT_EQ(HeadlessShell(byCondition).Run(), 7);
  EXPECT_EQ(quits_, 1);

  // The fixture's hook and listener must survive this reset, as the second run is counted through
  // them.
  ResetEngine();
  frames_ = 0;
  // Relies on running after the counting hook. The other way round it would see 3 a frame late,
  // and Run would return 4.
  int hook = Engine::Instance().AddHook(FramePhase::FrameEnd, [this] {
    if (frames_ == 3) Engine::Instance().Quit();
  });
  HeadlessShell::Config byQuit;
  byQuit.limits.frameLimit = 1000;
  EXPECT_EQ(HeadlessShell(byQuit).Run(), 3);
  EXPECT_EQ(quits_, 2) << "a quit during the frame is raised once";
  Engine::Instance().RemoveHook(hook);
}

TEST_F(HeadlessShellTest, ATerminateSignalEndsTheLoopCleanly) {
  // Without the handler, SIGTERM would kill the test process.
  QuitSignals::Install();
  int hook = Engine::Instance().AddHook(FramePhase::FrameEnd, [this] {
    // The handler has run by the time raise returns, so the request is known within frame 5.
    if (frames_ == 5) std::raise(SIGTERM);
  });
  HeadlessShell::Config config;  // no limit: only the signal can end this
  EXPECT_EQ(HeadlessShell(config).Run(), 5);
  EXPECT_EQ(quits_, 1);
  EXPECT_TRUE(QuitSignals::Requested());
  Engine::Instance().RemoveHook(hook);
}

}  // namespace
}  // namespace engine
