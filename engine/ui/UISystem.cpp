/*
 * Keeps the sorted list of registered canvases and decides when their nodes, layout and drawing
 * are redone. Registering the first canvas hooks event processing and the refresh into the frame.
 * A refresh settles layout first, then checks the nodes, and rebuilds the draw list only if
 * something differs. Work is skipped by comparing each change counter with the value last handled.
 */
#include "engine/ui/UISystem.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"

#include <algorithm>

namespace engine {

namespace {
std::vector<Canvas*>& Canvases() {
  static std::vector<Canvas*> list;
  return list;
}
// Carries a layout pass over to the next Refresh, since a getter may have run EnsureLayout earlier
// and Refresh's own call then returns at once.
bool layoutRan = false;
}  // namespace

UIDrawList& UISystem::drawList() { return RenderSystem::ui(); }

void UISystem::EnsureHooked() {
  static bool hooked = false;
  if (hooked) return;
  hooked = true;
  Engine& e = Engine::Instance();
  e.AddHook(FramePhase::UIEvents, [] { EventSystem::Process(); });
  e.AddHook(FramePhase::UILayout, [] { Refresh(); });
  e.resetting.Add([] {
    EventSystem::Clear();
    drawList().Clear();
    StructureChanged();
    LayoutChanged();
    DrawChanged();
  });
}

void UISystem::Register(Canvas* canvas) {
  EnsureHooked();
  auto& list = Canvases();
  if (std::find(list.begin(), list.end(), canvas) == list.end()) list.push_back(canvas);
  SortCanvases();
  StructureChanged();
}

void UISystem::Unregister(Canvas* canvas) {
  auto& list = Canvases();
  auto it = std::find(list.begin(), list.end(), canvas);
  if (it == list.end()) return;
  list.erase(it);
  StructureChanged();
}

const std::vector<Canvas*>& UISystem::canvases() { return Canvases(); }

void UISystem::SortCanvases() {
  auto& list = Canvases();
  std::stable_sort(list.begin(), list.end(), [](const Canvas* a, const Canvas* b) {
    // Orders 0, 5, 0 with serials 1, 2, 3 sort to serials 1, 3, 2.
    if (a->sortingOrder_ != b->sortingOrder_) return a->sortingOrder_ < b->sortingOrder_;
    return a->cache_.value.serial < b->cache_.value.serial;
  });
}

void UISystem::EnsureLayout() {
  // A computed getter read while canvases are being laid out lands here again; it returns instead
  // of recursing.
  if (inLayout_) return;
  bool screen = Screen::width != screenW_ || Screen::height != screenH_ || !(Screen::safeInsets == insets_);
  if (!screen && structure_ == structureSeen_ && layout_ == layoutSeen_) return;
  inLayout_ = true;
  screenW_ = Screen::width;
  screenH_ = Screen::height;
  insets_ = Screen::safeInsets;
  if (structure_ != structureSeen_) {
    structureSeen_ = structure_;
    for (Canvas* c : Canvases()) {
      if (c->isRootCanvas()) c->RebuildNodes();
      else {
        // The serial breaks ties in SortCanvases, so it must outlive the cleared cache.
        int serial = c->cache_.value.serial;
        c->cache_.value = Canvas::Cache();
        c->cache_.value.serial = serial;
      }
    }
  }
  for (Canvas* c : Canvases()) c->Layout();
  // Read after the pass, so layout changes raised by the pass itself do not trigger another.
  layoutSeen_ = layout_;
  layoutRan = true;
  inLayout_ = false;
}

void UISystem::Refresh() {
  EnsureHooked();
  // A mismatch bumps the structure counter, so the next attempt rebuilds the nodes; three attempts
  // bound the loop.
  for (int attempt = 0; attempt < 3; ++attempt) {
    EnsureLayout();
    bool same = true;
    for (Canvas* c : Canvases()) {
      if (!c->CheckNodes()) {
        same = false;
        break;
      }
    }
    if (same) break;
    StructureChanged();  // a child list changed under a canvas
  }
  // Headless, nothing is drawn: only the hit boxes are kept up to date, and
  // the first frame drawn again builds everything.
  const bool drawing = RenderDevice::Current().drawsScene();
  bool redraw = layoutRan || draw_ != drawSeen_ || drawing != drewLast_;
  for (Canvas* c : Canvases()) redraw = redraw || c->cache_.value.moved;
  layoutRan = false;
  if (!redraw) return;
  drawSeen_ = draw_;
  drewLast_ = drawing;
  ++drawBuilds_;
  UIDrawList& list = drawList();
  list.Clear();
  for (Canvas* c : Canvases()) c->BuildDraw(drawing ? &list : nullptr);
}

}  // namespace engine
