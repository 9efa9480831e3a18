#include "tests/support/EngineTest.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

namespace {

// A clean engine and a canvas on a screen of the given size.
class Physics2DTest : public EngineTest, public ::testing::WithParamInterface<Vector2> {
 protected:
  void SetUp() override {
    FreshScene();
    Screen::width = static_cast<int>(GetParam().x);
    Screen::height = static_cast<int>(GetParam().y);
    GameObject* root = GameObject::Create("Canvas");
    canvas = root->AddComponent<Canvas>();
    root->AddComponent<CanvasScaler>();
    Frames(1);
  }
  // A centred element at `position` (canvas units from the canvas centre).
  RectTransform* Element(const char* name, Vector2 position, Vector2 size) {
    auto* rt = RectTransform::Create(name, canvas->transform());
    rt->SetAnchoredPosition(position);
    rt->SetSizeDelta(size);
    return rt;
  }
  Rigidbody2D* Egg(const char* name, Vector2 position) {
    RectTransform* rt = Element(name, position, {100, 100});
    rt->gameObject()->AddComponent<CircleCollider2D>()->SetRadius(50);
    return rt->gameObject()->AddComponent<Rigidbody2D>();
  }

  Canvas* canvas = nullptr;
};

}  // namespace

// Falling under gravity in canvas units whatever the screen; with a gravity
// scale of 0 the body keeps the velocity it had.
TEST_P(Physics2DTest, GravityScaleZeroKeepsVelocity) {
  EXPECT_NEAR(canvas->scaleFactor(), GetParam().x / 1080.0f, 1e-4f);
  Rigidbody2D* egg = Egg("egg", {0, 500});
  auto* rt = egg->GetComponent<RectTransform>();
  Frames(30);                                                            // 25 steps, half a second
  const float g = -Physics2D::gravity().y * Physics2D::kPixelsPerMeter;  // canvas units / s^2
  const Vector2 v = egg->velocity();
  EXPECT_NEAR(v.y, -g * 0.5f, g * 0.03f);
  EXPECT_NEAR(rt->anchoredPosition().y, 500.0f - 0.5f * g * 0.25f, 10.0f) << "the rect transform moves";
  EXPECT_NEAR(rt->anchoredPosition().x, 0.0f, 1e-3f);

  egg->SetGravityScale(0);
  const float y0 = rt->anchoredPosition().y;
  Frames(30);
  EXPECT_NEAR(egg->velocity().y, v.y, 1e-2f);
  EXPECT_NEAR(rt->anchoredPosition().y, y0 + v.y * 0.5f, 5.0f);

  // Game code moves it (as a tween does): the body goes there and drifts on.
  rt->SetAnchoredPosition({200, 0});
  Frames(1);
  EXPECT_NEAR(egg->position().x, 200.0f, 1e-2f);
  EXPECT_LT(egg->position().y, 0.0f);
  EXPECT_NEAR(egg->velocity().y, v.y, 1e-2f);
}

// Eggs settle on a floor and on each other; a static floor moved by game code
// carries its collider along.
TEST_P(Physics2DTest, EggsLandAndRest) {
  RectTransform* floor = Element("floor", {0, -800}, {1000, 100});
  floor->gameObject()->AddComponent<BoxCollider2D>()->SetSize({1000, 100});
  Rigidbody2D* low = Egg("low", {0, 0});
  Rigidbody2D* high = Egg("high", {2, 300});
  high->SetFreezeRotation(true);
  Frames(180);
  EXPECT_NEAR(low->position().y, -700.0f, 3.0f);
  EXPECT_GT(high->position().y, -700.0f + 80.0f) << "rests on the other egg, or beside it on the floor";
  EXPECT_LT(std::fabs(low->velocity().y), 5.0f);  // circles may roll, but no longer fall

  floor->SetAnchoredPosition({0, -1000});
  Frames(90);
  EXPECT_NEAR(low->position().y, -900.0f, 3.0f);
}

INSTANTIATE_TEST_SUITE_P(Screens, Physics2DTest, ::testing::Values(Vector2(1080, 1920), Vector2(540, 960)),
                         [](const auto& info) { return std::to_string(static_cast<int>(info.param.x)); });
