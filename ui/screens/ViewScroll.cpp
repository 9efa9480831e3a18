/*
 * Turns presses and drags into page changes. Start counts the pages and works out a scroll
 * position for each; a press records where it began, and Release compares that with where it
 * ended. Every turn goes through ShowPage, which keeps the index in range, recolours the dots and
 * slides the view.
 */
#include "ui/screens/ViewScroll.h"

#include "engine/math/Color.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UITweens.h"

#include <algorithm>
#include <cmath>

using namespace engine;

namespace {
const Color kDotOff(0.6f, 0.6f, 0.6f, 1.0f);
}

void ViewScroll::Start() {
  scrollRect = GetComponent<ScrollRect>();
  RectTransform* content = scrollRect ? scrollRect->content() : nullptr;
  scrollItemNum = content ? content->transform()->childCount() : 0;
  curScollIndex = 0;
  scrollItemNorPos.clear();
  // One page would divide by zero; the shop always has two.
  const float step = scrollItemNum > 1 ? 1.0f / static_cast<float>(scrollItemNum - 1) : 0.0f;
  for (int i = 0; i < scrollItemNum; ++i) scrollItemNorPos.push_back(step * static_cast<float>(i));
  if (Transform* dots = selectedImagesParent.get()) {
    if (GameObject* tpl = selectedImageTemplate.get()) {
      for (int i = 0; i < scrollItemNum; ++i) Instantiate(tpl, dots);
    }
    UpdateSelectedImages();
  }
}

void ViewScroll::OnPointerDown(const PointerEventData& e) {
  startXPos = e.position.x;
  pressed_ = true;
}

void ViewScroll::OnBeginDrag(const PointerEventData& e) {
  if (pressed_) return;  // the down came here already
  startXPos = e.pressPosition.x;
  pressed_ = true;
}

void ViewScroll::OnPointerUp(const PointerEventData& e) { Release(e.position.x); }
void ViewScroll::OnEndDrag(const PointerEventData& e) { Release(e.position.x); }

void ViewScroll::Release(float x) {
  if (!pressed_) return;  // a press that both handlers report turns at most one page
  pressed_ = false;
  const float d = x - startXPos;
  int page = curScollIndex;
  // From 600 to 350, d is -250 and the next page comes; from 600 to 450 the page stays and
  // ShowPage slides it back.
  if (std::fabs(d) > kSwipeThreshold) page += d > 0.0f ? -1 : 1;  // right shows the page before
  ShowPage(page);
}

void ViewScroll::ShowPage(int index) {
  // A swipe past either end stays on the end page. Before Start there are no pages, so the index
  // becomes 0 and nothing scrolls.
  curScollIndex = std::clamp(index, 0, std::max(0, scrollItemNum - 1));
  if (selectedImagesParent) UpdateSelectedImages();
  ScrollRect* scroll = scrollRect.get();
  if (scroll == nullptr || scrollItemNorPos.empty()) return;
  // A slide still running would fight the new one over the same position.
  Tweens::Kill(scroll);
  UITweens::HorizontalNormalizedPos(scroll, scrollItemNorPos[static_cast<size_t>(curScollIndex)], kSnapTime);
}

void ViewScroll::UpdateSelectedImages() {
  Transform* dots = selectedImagesParent.get();
  if (dots == nullptr) return;
  for (int i = 0; i < dots->childCount(); ++i) {
    if (Graphic* g = dots->GetChild(i)->gameObject()->GetComponent<Graphic>()) {
      // Dots are matched to pages by child order.
      g->SetColor(i == curScollIndex ? Color::white() : kDotOff);
    }
  }
}
