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

struct PointerState {
  bool down, held, up;
  bool operator==(const PointerState&) const = default;
};

PointerState Now() { return {Input::GetMouseButtonDown(0), Input::GetMouseButton(0), Input::GetMouseButtonUp(0)}; }

// Records what game code sees in Update, to prove the state is the frame's.
class Probe : public Component {
 public:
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
  std::vector<PointerState> want = {{false, false, false}, {true, true, false}, {false, true, false},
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
  EXPECT_EQ(Now(), (PointerState{true, false, true}));
  EXPECT_EQ(Input::mousePosition(), Vector3(8, 9, 0));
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
  EXPECT_EQ(Input::mousePosition(), Vector3(3, 3, 0));
}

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
  Engine::Instance().SetSuspended(false);
}

}  // namespace
