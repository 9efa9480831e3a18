/*
 * Checks how injected pointer and key events turn into the per-frame state that game code polls.
 * Injected events wait in a queue until the next frame applies them, so the tests inject, run
 * Frame, and then read the flags, position and event lists. Down and up flags last one frame,
 * while held lasts from press to release. An overlay can claim pointer events by position, which
 * splits them between frameEvents and overlayEvents. Input state is static and outlives a single
 * test, so each test begins with a fresh scene.
 */
#include "tests/support/EngineTest.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

class InputTest : public EngineTest {
 protected:
  void SetUp() override { FreshScene(); }
};

// The primary button as one frame reports it. Down and up may both be true with held false, when
// press and release fall in the same frame. The defaulted comparison lets whole sequences be
// checked at once.
struct PointerState {
  bool down, held, up;
  bool operator==(const PointerState&) const = default;
};

PointerState Now() { return {Input::GetMouseButtonDown(0), Input::GetMouseButton(0), Input::GetMouseButtonUp(0)}; }

// Records what game code sees in Update, to prove the state is the frame's.
class Probe : public Component {
 public:
  // Keeps a plain pointer to the test's vector, so the vector must exist for as long as frames
  // update the probe.
  explicit Probe(std::vector<PointerState>* out) : out_(out) {}
  void Update() override { out_->push_back(Now()); }

 private:
  std::vector<PointerState>* out_;
};

TEST_F(InputTest, PressHoldReleaseAcrossFrames) {
  std::vector<PointerState> seen;
  GameObject::Create("probe")->AddComponent<Probe>(&seen);
  Frame();  // Start
  Input::InjectPointerDown({10, 20});
  Frame();
  Frame();
  Input::InjectPointerMove({15, 400});
  Frame();
  Input::InjectPointerUp({15, 400});
  Frame();
  Frame();
  // One entry for each of the six frames: idle, pressed, held, held while moving, released, idle.
  // The move changes the position but neither flag.
  std::vector<PointerState> want = {{false, false, false}, {true, true, false},  {false, true, false},
                                    {false, true, false},  {false, false, true}, {false, false, false}};
  EXPECT_EQ(seen, want);
  EXPECT_EQ(Input::mousePosition(), Vector3(15, 400, 0));
}

TEST_F(InputTest, EventsApplyAtTheNextFrameNotAtOnce) {
  Input::InjectPointerDown({1, 2});
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_FALSE(Input::GetMouseButtonDown(1)) << "only the primary pointer exists";
}

TEST_F(InputTest, PressAndReleaseInOneFrameReportBoth) {
  Input::InjectPointerDown({5, 5});
  Input::InjectPointerMove({7, 9});
  Input::InjectPointerUp({8, 9});
  Frame();
  // Held describes the end of the frame, so it is false, while both edges are still reported. A
  // tap shorter than a frame is therefore not lost.
  EXPECT_EQ(Now(), (PointerState{true, false, true}));
  EXPECT_EQ(Input::mousePosition(), Vector3(8, 9, 0));
  // This is an assert because the next check indexes the list and must not run if it is shorter.
  ASSERT_EQ(Input::frameEvents().size(), 3u);
  EXPECT_EQ(Input::frameEvents()[1].kind, PointerEvent::Kind::Move);
  Frame();
  EXPECT_EQ(Now(), (PointerState{false, false, false}));
  EXPECT_TRUE(Input::frameEvents().empty());
}

TEST_F(InputTest, StrayReleaseIsNotAnUp) {
  Input::InjectPointerUp({3, 3});
  Frame();
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
  // The release still moves the pointer although it counts for no button.
  EXPECT_EQ(Input::mousePosition(), Vector3(3, 3, 0));
}

// One sequence of pointer events and what the game and the overlay should get from it. The last
// position is the one the game saw, so it stays at zero when the overlay took everything.
struct OverlayCase {
  const char* name;
  std::vector<PointerEvent> events;  // one a frame
  int gameEvents, overlayEvents;
  bool gameDown, gameUp;
  Vector3 gameLastSeen;
};

class OverlayTest : public InputTest, public ::testing::WithParamInterface<OverlayCase> {
 protected:
  // The overlay callback is static input state and would go on claiming events in later tests
  // unless it is cleared.
  void TearDown() override {
    Input::SetOverlay(nullptr);
    InputTest::TearDown();
  }
};

constexpr PointerEvent Down(float x) { return {PointerEvent::Kind::Down, {x, 10}}; }
constexpr PointerEvent Move(float x) { return {PointerEvent::Kind::Move, {x, 10}}; }
constexpr PointerEvent Up(float x) { return {PointerEvent::Kind::Up, {x, 10}}; }

// An overlay over x < 100 takes what begins on it, down to the release, and
// the game never sees it; what begins on the game stays there, over the
// overlay too. Moves with nothing pressed go to what lies under them.
TEST_P(OverlayTest, WhatBeginsOnTheOverlayStaysThere) {
  const OverlayCase& c = GetParam();
  Input::SetOverlay([](Vector2 at) { return at.x < 100.0f; });
  int game = 0, overlay = 0;
  bool down = false, up = false;
  for (const PointerEvent& e : c.events) {
    switch (e.kind) {
      case PointerEvent::Kind::Down: Input::InjectPointerDown(e.position); break;
      case PointerEvent::Kind::Move: Input::InjectPointerMove(e.position); break;
      case PointerEvent::Kind::Up: Input::InjectPointerUp(e.position); break;
    }
    // Running a frame per event matters: the event lists and edge flags describe a single frame,
    // so they are summed and or-ed together before the next one replaces them.
    Frame();
    game += static_cast<int>(Input::frameEvents().size());
    overlay += static_cast<int>(Input::overlayEvents().size());
    down = down || Input::GetMouseButtonDown(0);
    up = up || Input::GetMouseButtonUp(0);
  }
  EXPECT_EQ(game, c.gameEvents);
  EXPECT_EQ(overlay, c.overlayEvents);
  EXPECT_EQ(down, c.gameDown);
  EXPECT_EQ(up, c.gameUp);
  // Each sequence either ends with a release or never presses, so nothing may be left held.
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::mousePosition(), c.gameLastSeen);
}

// In DragOntoIt the press at 300 belongs to the game, so the move and release at 50 follow it: 3
// game events, none for the overlay, last position 50. In HoverAcross nothing is pressed, so each
// move is judged by its own position: 150 and 200 reach the game and 50 the overlay.
INSTANTIATE_TEST_SUITE_P(
    Cases, OverlayTest,
    ::testing::Values(
        OverlayCase{"TapOnIt", {Down(50), Up(50)}, 0, 2, false, false, {0, 0, 0}},
        OverlayCase{"DragOffIt", {Down(50), Move(150), Move(300), Up(300)}, 0, 4, false, false, {0, 0, 0}},
        OverlayCase{"DragOntoIt", {Down(300), Move(50), Up(50)}, 3, 0, true, true, {50, 10, 0}},
        OverlayCase{"TapBesideIt", {Down(150), Up(150)}, 2, 0, true, true, {150, 10, 0}},
        OverlayCase{"HoverAcross", {Move(150), Move(50), Move(200)}, 2, 1, false, false, {200, 10, 0}},
        OverlayCase{"TapOnItThenBeside", {Down(50), Up(50), Down(150), Up(150)}, 2, 2, true, true, {150, 10, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputTest, Keys) {
  Input::InjectKey(KeyCode::Escape);
  Input::InjectKey(KeyCode::P);
  Input::InjectKey(KeyCode::P, false);
  Frame();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
  EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::P));
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::P));
  EXPECT_FALSE(Input::GetKey(KeyCode::P));
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
  // A second press without a release in between must not count as a new down edge.
  Input::InjectKey(KeyCode::Escape);  // auto-repeat while held
  Frame();
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
  EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
  Input::InjectKey(KeyCode::Escape, false);
  Frame();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
  EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
}

TEST_F(InputTest, ResetDropsStateAndQueue) {
  Input::InjectPointerDown({1, 1});
  Frame();
  Input::InjectPointerUp({1, 1});
  // Both parts must be dropped. A surviving press would show as held, and together with the queued
  // release it would show as an up.
  FreshScene("again");
  Frame();
  EXPECT_EQ(Now(), (PointerState{false, false, false}));
}

TEST_F(InputTest, SuspendedFramesStillTrackThePointer) {
  // A full-screen ad suspends the game loop, but its close button needs taps.
  Engine::Instance().SetSuspended(true);
  Input::InjectPointerDown({1, 1});
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  Input::InjectPointerUp({1, 1});
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  // The engine is one shared instance, so the suspension has to be lifted before other tests run.
  Engine::Instance().SetSuspended(false);
}

}  // namespace
