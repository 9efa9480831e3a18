/*
 * Supplies the UI tests with a fresh scene holding one scaled canvas, and with helpers that build
 * elements on it and tap them. SetUp has to run before any helper, because elements without a
 * parent are placed under the canvas it creates. Box builds on Element and MakeButton on Box, so
 * all three share the same anchoring rules.
 */
#pragma once
#include "tests/support/EngineTest.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

// A clean engine, one live scene and a 1080 x 1920 canvas, as the game has.
class UITest : public EngineTest {
 protected:
  void SetUp() override {
    FreshScene();
    engine::GameObject* root = engine::GameObject::Create("Canvas");
    canvas = root->AddComponent<engine::Canvas>();
    scaler = root->AddComponent<engine::CanvasScaler>();
    // Looked up after the canvas components are in place, since no line here adds a RectTransform
    // itself.
    canvasRect = root->GetComponent<engine::RectTransform>();
  }
  // An element under `parent` (the canvas when null).
  engine::RectTransform* Element(const char* name, engine::RectTransform* parent, engine::Vector2 anchorMin,
                                 engine::Vector2 anchorMax, engine::Vector2 pivot, engine::Vector2 position,
                                 engine::Vector2 size) {
    auto* rt = engine::RectTransform::Create(name, (parent ? parent : canvasRect)->transform());
    rt->SetAnchors(anchorMin, anchorMax);
    rt->SetPivot(pivot);
    rt->SetAnchoredPosition(position);
    // The size is added to the distance between the anchors. With both anchors at one point it is
    // the plain size; with anchors spread over the parent, 0 means as large as that span.
    rt->SetSizeDelta(size);
    return rt;
  }
  // A centred box of `size` at `position` from the parent's centre.
  engine::RectTransform* Box(const char* name, engine::RectTransform* parent, engine::Vector2 position,
                             engine::Vector2 size) {
    return Element(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
  }
  // A button with an image, counting its clicks.
  engine::Button* MakeButton(const char* name, engine::RectTransform* parent, engine::Vector2 position,
                             engine::Vector2 size, int* clicks) {
    engine::RectTransform* rt = Box(name, parent, position, size);
    // The image is what the pointer hits; the button on the same object then receives the click.
    rt->gameObject()->AddComponent<engine::Image>();
    auto* b = rt->gameObject()->AddComponent<engine::Button>();
    // The listener keeps the raw pointer, so the counter must outlive every click that can still
    // reach the button.
    b->onClick.Add([clicks] { ++*clicks; });
    return b;
  }
  static void Tap(const engine::RectTransform* rt) {
    // Aims at the centre of the rect, so an element lying over that point takes the tap instead.
    // The frame is needed for the injected tap to be handled.
    engine::Input::InjectTap(engine::EventSystem::ScreenPositionOf(rt));
    Frame();
  }

  engine::Canvas* canvas = nullptr;
  engine::CanvasScaler* scaler = nullptr;
  engine::RectTransform* canvasRect = nullptr;
};

// Inline because several test sources include this header. The four checks are non-fatal, so one
// failure reports each side that is off.
inline void ExpectRectNear(const engine::Rect& got, const engine::Rect& want, float eps = 0.01f) {
  EXPECT_NEAR(got.x, want.x, eps);
  EXPECT_NEAR(got.y, want.y, eps);
  EXPECT_NEAR(got.width, want.width, eps);
  EXPECT_NEAR(got.height, want.height, eps);
}
