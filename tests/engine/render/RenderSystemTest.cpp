// Frames that show what the last drawn one showed are not drawn when a shell
// asks for that; every kind of change on screen still is.
#include "tests/support/EngineTest.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace engine {
namespace {

class SkippedFrames : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    RenderDevice::UseNull();
    RenderSystem::Install();
    FreshScene("skip");
    Screen::width = 540;
    Screen::height = 960;
    auto* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    camera = cam->AddComponent<Camera>();
    auto* go = GameObject::Create("Box");
    go->transform()->SetPosition({0, 0, 5});
    box = go->AddComponent<MeshRenderer>(Primitives::Box(), Material::Create("Standard"));
    // Something on screen whatever the case changes, so that a drawn frame always makes a draw call.
    RenderSystem::ui().Clear();
    RenderSystem::ui().AddRect(Rect(0, 900, 540, 60), Color::white());
    RenderSystem::SkipUnchangedFrames(true);
  }
  void TearDown() override {
    RenderSystem::SkipUnchangedFrames(false);
    RenderSystem::LimitIdleFrameRate(0.0f);
    EngineTest::TearDown();
  }

  // Whether the frame reached the device (the null device counts its draws too).
  static bool Drawn() {
    const int before = RenderDevice::Current().drawCalls();
    Frame();
    EXPECT_EQ(RenderSystem::frameDrawn(), RenderDevice::Current().drawCalls() != before);
    return RenderSystem::frameDrawn();
  }

 public:
  // Frames until one is not drawn: the frame after a change of view is drawn
  // once more (what a moving camera saw is not gone through), then no more.
  static int DrawnUntilStill() {
    int drawn = 0;
    while (drawn < 5 && Drawn()) ++drawn;
    return drawn;
  }

  Camera* camera = nullptr;
  MeshRenderer* box = nullptr;
};

TEST_F(SkippedFrames, AStillScreenIsDrawnNoMore) {
  EXPECT_TRUE(Drawn());
  EXPECT_LE(DrawnUntilStill(), 1);
  EXPECT_FALSE(Drawn());
  EXPECT_FALSE(Drawn());
  RenderSystem::SkipUnchangedFrames(false);
  EXPECT_TRUE(Drawn());
  EXPECT_TRUE(Drawn()) << "without skipping every frame is drawn";
}

TEST_F(SkippedFrames, EveryKindOfChangeIsDrawn) {
  struct Case {
    const char* what;
    std::function<void(SkippedFrames&)> change;
  };
  const Case cases[] = {
      {"a moved object",
       [](SkippedFrames& t) {
         t.box->transform()->SetPosition({0.01f, 0, 5});
       }},
      {"a turned object", [](SkippedFrames& t) { t.box->transform()->Rotate(Vector3(0, 1, 0)); }},
      {"a material's colour", [](SkippedFrames& t) { t.box->material()->SetColor(Color(1, 0, 0, 1)); }},
      {"a material's texture",
       [](SkippedFrames& t) { t.box->material()->SetMainTexture(Texture::Solid(Color::red())); }},
      {"a material's float", [](SkippedFrames& t) { t.box->material()->SetFloat("_RimPower", 2.0f); }},
      {"a mesh edited in place",
       [](SkippedFrames& t) {
         Mesh& mesh = const_cast<Mesh&>(*t.box->sharedMesh());
         mesh.positions[0].y += 0.1f;
         mesh.MarkChanged();
       }},
      {"a hidden object", [](SkippedFrames& t) { t.box->gameObject()->SetActive(false); }},
      {"the camera moved",
       [](SkippedFrames& t) {
         t.camera->transform()->SetPosition({0, 0.01f, 0});
       }},
      {"the camera's view", [](SkippedFrames& t) { t.camera->fieldOfView = 50.0f; }},
      {"the UI", [](SkippedFrames&) { RenderSystem::ui().AddRect(Rect(0, 0, 10, 10), Color::white()); }},
      {"the screen's size", [](SkippedFrames&) { Screen::height = 900; }},
      {"a redraw asked for", [](SkippedFrames&) { RenderSystem::Redraw(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    DrawnUntilStill();
    EXPECT_FALSE(Drawn());
    c.change(*this);
    EXPECT_TRUE(Drawn());
    EXPECT_LE(DrawnUntilStill(), 1) << "and then it stands still again";
    EXPECT_FALSE(Drawn());
    TearDown();
  }
}

TEST_F(SkippedFrames, AnOverlayIsDrawnWhenItChanges) {
  UIDrawList overlay;
  const int hook = Engine::Instance().AddHook(FramePhase::Overlay, [&overlay] { RenderSystem::DrawOverlay(overlay); });
  DrawnUntilStill();
  EXPECT_FALSE(Drawn());
  overlay.AddRect(Rect(0, 0, 320, 50), Color::white());
  EXPECT_TRUE(Drawn()) << "the overlay came up";
  EXPECT_FALSE(Drawn());
  overlay.Clear();
  EXPECT_TRUE(Drawn()) << "and went";
  Engine::Instance().RemoveHook(hook);
}

// Rounding in game code that sets a pose again every frame moves it by a
// last bit now and then; that is no change on screen.
TEST_F(SkippedFrames, ALastBitOfRoundingIsNoChange) {
  DrawnUntilStill();
  Vector3 at = box->transform()->position();
  at.y = std::nextafter(at.y, 1.0f);
  box->transform()->SetPosition(at);
  EXPECT_FALSE(Drawn());
  at.y += 0.001f;  // a thousandth of a unit five units away: a visible fraction of a pixel on a phone
  box->transform()->SetPosition(at);
  EXPECT_TRUE(Drawn());
}

TEST_F(SkippedFrames, IdleAnimationsAreDrawnAtTheLowerRate) {
  DrawnUntilStill();
  RenderSystem::LimitIdleFrameRate(10.0f);
  int drawn = 0;
  for (int i = 0; i < 60; ++i) {  // a second of 60 Hz frames, something moving in each
    box->transform()->Rotate(Vector3(0, 1, 0));
    drawn += Drawn() ? 1 : 0;
  }
  EXPECT_GE(drawn, 9);
  EXPECT_LE(drawn, 11);
  // The last change is drawn once its turn comes, though nothing moves then.
  int after = 0;
  for (int i = 0; i < 12; ++i) after += Drawn() ? 1 : 0;
  EXPECT_EQ(after, 1);
  RenderSystem::LimitIdleFrameRate(0.0f);
  box->transform()->Rotate(Vector3(0, 1, 0));
  EXPECT_TRUE(Drawn()) << "back at the full rate";
}

}  // namespace
}  // namespace engine
