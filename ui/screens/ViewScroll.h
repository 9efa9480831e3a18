#pragma once
// Pages a horizontal scroll view: a swipe of more than 200 pixels turns one
// page, anything shorter snaps back; the page dots follow.
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/ui/EventHandlers.h"

#include <vector>

namespace engine {
class ScrollRect;
}  // namespace engine

class ViewScroll : public engine::Component,
                   public engine::IPointerDownHandler,
                   public engine::IPointerUpHandler,
                   public engine::IBeginDragHandler,
                   public engine::IEndDragHandler {
 public:
  static constexpr float kSwipeThreshold = 200.0f;  // screen pixels
  static constexpr float kSnapTime = 0.3f;

  engine::Handle<engine::Transform> selectedImagesParent;  // the row of page dots
  engine::Handle<engine::GameObject> selectedImageTemplate;
  int curScollIndex = 0;

  void Start() override;

  void OnPointerDown(const engine::PointerEventData& e) override;
  void OnPointerUp(const engine::PointerEventData& e) override;
  // A swipe that starts on a cell presses the cell's button, not this view;
  // the drag still comes here, so it counts from where the press was.
  void OnBeginDrag(const engine::PointerEventData& e) override;
  void OnEndDrag(const engine::PointerEventData& e) override;

  // Turns to that page (clamped to the pages there are).
  void ShowPage(int index);

 private:
  void Release(float x);
  void UpdateSelectedImages();

  engine::Handle<engine::ScrollRect> scrollRect;
  int scrollItemNum = 0;
  std::vector<float> scrollItemNorPos;
  float startXPos = 0.0f;
  bool pressed_ = false;  // a press is out: one release handles it
};
