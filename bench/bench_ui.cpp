// What the UI costs per frame on a canvas of 500 elements: idle, and with
// one element changing each frame (a draining bar, a moving icon, a counter).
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
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprites.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "scenes/kit/GamePictures.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// A clean engine and an empty 1080 x 1920 canvas, drawn with the game's pictures.
RectTransform* FreshCanvas() {
  uikit::RegisterGamePictures();
  // The reset comes before the new scene, so nothing a previous benchmark built is laid out or
  // drawn in this one. The screen size is set before any frame runs, so the first layout already
  // uses it.
  Engine::Instance().Reset();
  SceneManager::CreateScene("bench");
  Screen::width = 1080;
  Screen::height = 1920;
  GameObject* root = GameObject::Create("Canvas");
  root->AddComponent<Canvas>();
  root->AddComponent<CanvasScaler>();
  return root->GetComponent<RectTransform>();
}

// The benchmarks pick elements by index, so the order of creation matters. Each row adds four
// images: for row r, images[4r] is the background, 4r + 1 the coin with the button, 4r + 2 a plain
// star and 4r + 3 the filled star. The pointers are not owned here and are of no use once the
// destructor has reset the engine.
struct Scene500 {
  std::vector<Image*> images;
  std::vector<RectTransform*> rows;
  Text* counter = nullptr;

  Scene500() {
    RectTransform* canvas = FreshCanvas();
    // 100 rows of a background, a button, two icons and a label: 500 elements.
    for (int r = 0; r < 100; ++r) {
      RectTransform* row = RectTransform::Create("row", canvas->transform());
      row->SetAnchors({0, 1}, {1, 1});
      row->SetPivot({0.5f, 1});
      row->SetSizeDelta({0, 18});
      // The anchors stretch the row along the canvas's top edge, so a size delta of 0 means full
      // width. Rows are 18 high and 19 apart, leaving a gap of 1; row 50 sits at -950.
      row->SetAnchoredPosition({0, -19.0f * static_cast<float>(r)});
      auto* bg = row->gameObject()->AddComponent<Image>();
      bg->SetSprite(Sprites::Get("rounded"));
      bg->SetType(Image::Type::Sliced);
      auto* group = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
      group->SetSpacing(8);
      rows.push_back(row);
      images.push_back(bg);
      for (int k = 0; k < 3; ++k) {
        RectTransform* cell = RectTransform::Create("cell", row->transform());
        cell->SetSizeDelta({16, 16});
        auto* img = cell->gameObject()->AddComponent<Image>();
        img->SetSprite(Sprites::Get(k == 0 ? "coin" : "star"));
        if (k == 0) cell->gameObject()->AddComponent<Button>();
        if (k == 2) {
          img->SetType(Image::Type::Filled);
          img->SetFillMethod(FillMethod::Horizontal);
        }
        images.push_back(img);
      }
      RectTransform* label = RectTransform::Create("label", row->transform());
      label->SetSizeDelta({200, 16});
      auto* text = label->gameObject()->AddComponent<Text>();
      text->SetText(std::to_string(r));
      text->SetFontSize(14);
      if (r == 0) counter = text;
    }
    // These frames do the first layout and drawing before any timing starts, so an idle run
    // measures a settled canvas.
    Engine::Instance().RunFrame(1.0f / 60.0f);
    Engine::Instance().RunFrame(1.0f / 60.0f);
  }
  ~Scene500() { Engine::Instance().Reset(); }
};

// 500 plain icons in a grid, one quad each.
struct Icons500 {
  std::vector<Image*> images;
  Icons500() {
    RectTransform* canvas = FreshCanvas();
    for (int i = 0; i < 500; ++i) {
      RectTransform* rt = RectTransform::Create("icon", canvas->transform());
      rt->SetAnchors({0, 0}, {0, 0});
      rt->SetSizeDelta({40, 40});
      // The grid has 25 columns and 20 rows, and a pitch of 42 leaves 2 between icons of 40. The
      // last one, i = 499, lands at x = 30 + 42 * 24 = 1038 and y = 30 + 42 * 19 = 828.
      rt->SetAnchoredPosition({30.0f + 42.0f * static_cast<float>(i % 25), 30.0f + 42.0f * static_cast<float>(i / 25)});
      auto* img = rt->gameObject()->AddComponent<Image>();
      img->SetSprite(Sprites::Get(i % 2 ? "coin" : "diamond"));
      if (i == 0) {
        // Icon 0 alone is radial; it is the one BM_Icons500FillChanges alters.
        img->SetType(Image::Type::Filled);
        img->SetFillMethod(FillMethod::Radial360);
      }
      images.push_back(img);
    }
    Engine::Instance().RunFrame(1.0f / 60.0f);
  }
  ~Icons500() { Engine::Instance().Reset(); }
};

// The UI's part of a frame: the event phase with no pointer events, then
// layout and drawing.
void UIFrame() {
  // Events go first, so that whatever a click changes is laid out and drawn in the same call.
  EventSystem::Process();
  UISystem::Refresh();
}

void BM_UI500Idle(benchmark::State& state) {
  Scene500 scene;
  // The count is read after the constructor's frames, so the difference holds just the builds made
  // inside the timed loop.
  uint64_t builds = UISystem::drawBuilds();
  for (auto _ : state) UIFrame();
  state.counters["redraws"] = static_cast<double>(UISystem::drawBuilds() - builds);
}
BENCHMARK(BM_UI500Idle)->Unit(benchmark::kMicrosecond);

void BM_UI500FillChanges(benchmark::State& state) {
  Scene500 scene;
  Image* bar = scene.images[3];  // a filled image in the first row
  float t = 0.0f;
  for (auto _ : state) {
    t += 0.001f;
    // The wrap keeps the fill between 0 and 1 while still giving a new value in each iteration, so
    // no iteration turns into an idle one.
    if (t > 1.0f) t = 0.0f;
    bar->SetFillAmount(t);
    UIFrame();
  }
}
BENCHMARK(BM_UI500FillChanges)->Unit(benchmark::kMicrosecond);

void BM_UI500OneMoves(benchmark::State& state) {
  Scene500 scene;
  RectTransform* row = scene.rows[50];
  float x = 0.0f;
  for (auto _ : state) {
    x = x > 100.0f ? 0.0f : x + 1.0f;
    // The height is the one the constructor gave row 50, so x alone changes. It climbs to 101 and
    // then returns to 0.
    row->SetAnchoredPosition({x, -19.0f * 50});
    UIFrame();
  }
}
BENCHMARK(BM_UI500OneMoves)->Unit(benchmark::kMicrosecond);

void BM_UI500OneResizes(benchmark::State& state) {
  // A size change runs the row's layout group again.
  Scene500 scene;
  // Child 0 is the coin cell, the first one made in the row. Its width goes from 17 up to 31 and
  // back to 16, so it differs from the previous frame's each time.
  RectTransform* cell = scene.rows[50]->transform()->GetChild(0)->GetComponent<RectTransform>();
  float w = 16.0f;
  for (auto _ : state) {
    w = w > 30.0f ? 16.0f : w + 1.0f;
    cell->SetSizeDelta({w, 16});
    UIFrame();
  }
}
BENCHMARK(BM_UI500OneResizes)->Unit(benchmark::kMicrosecond);

void BM_UI500CounterText(benchmark::State& state) {
  Scene500 scene;
  int n = 0;
  for (auto _ : state) {
    // Counting up gives a different string in each iteration, which keeps the text from staying
    // unchanged between frames.
    scene.counter->SetText(std::to_string(++n));
    UIFrame();
  }
}
BENCHMARK(BM_UI500CounterText)->Unit(benchmark::kMicrosecond);

void BM_Icons500Idle(benchmark::State& state) {
  Icons500 scene;
  for (auto _ : state) UIFrame();
}
BENCHMARK(BM_Icons500Idle)->Unit(benchmark::kMicrosecond);

void BM_Icons500FillChanges(benchmark::State& state) {
  Icons500 scene;
  float t = 0.0f;
  for (auto _ : state) {
    t = t > 1.0f ? 0.0f : t + 0.001f;
    scene.images[0]->SetFillAmount(t);
    UIFrame();
  }
}
BENCHMARK(BM_Icons500FillChanges)->Unit(benchmark::kMicrosecond);

// A whole engine frame with only this UI in the scene, for scale.
void BM_Frame500Idle(benchmark::State& state) {
  Scene500 scene;
  for (auto _ : state) Engine::Instance().RunFrame(1.0f / 60.0f);
}
BENCHMARK(BM_Frame500Idle)->Unit(benchmark::kMicrosecond);

void BM_TapOnButton(benchmark::State& state) {
  Scene500 scene;
  // The position is worked out once, as nothing in the loop moves the button. No click handler is
  // attached, so the figure covers the input and UI work without any game reaction.
  Vector2 at = EventSystem::ScreenPositionOf(scene.images[1]->rectTransform());
  for (auto _ : state) {
    Input::InjectTap(at);
    // The tap is injected before the input frame begins, so that UIFrame's event phase finds it in
    // this same iteration.
    Input::BeginFrame();
    UIFrame();
  }
}
BENCHMARK(BM_TapOnButton)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
