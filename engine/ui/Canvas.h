#pragma once
// The root of a screen-space UI. The canvas's object fills the screen, or
// only its safe area (SetKeepsToSafeArea); a CanvasScaler beside it sets how
// many screen pixels one canvas unit takes.
// Its children are drawn in sibling order, depth first, later ones on top,
// over the 3D scene; canvases with a higher sorting order draw over lower ones.
//
// Each frame (UI layout phase, after LateUpdate) the canvas lays out what
// changed and, only when something drawn changed, rebuilds the draw list.
#include "engine/core/Component.h"
#include "engine/core/Screen.h"
#include "engine/math/Rect.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UITypes.h"

#include <cstdint>
#include <vector>

namespace engine {

class CanvasGroup;
class CanvasScaler;
class ContentSizeFitter;
class LayoutElement;
class LayoutGroup;
class RectTransform;
class ScreenFill;
class UIClipper;

class Canvas : public Component {
 public:
  Canvas() = default;
  Canvas(const Canvas& other);
  ~Canvas() override;

  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order);
  // Whether the root keeps to the screen's safe area (Screen::safeInsets)
  // instead of the whole screen, and the scaler measures that area: all the
  // canvas holds then stays clear of a notch or a home indicator, but for the
  // backdrops that a ScreenFill takes back out to the edges.
  bool keepsToSafeArea() const { return safeArea_; }
  void SetKeepsToSafeArea(bool keep);
  // Screen pixels per canvas unit.
  float scaleFactor() const;
  // The canvas's size in canvas units (of the safe area, when it keeps to it).
  Vector2 size() const;
  RectTransform* rectTransform() const;
  // No canvas above it: it draws itself (a nested canvas is a plain element).
  bool isRootCanvas() const;

  // Lays out and redraws every canvas now, instead of at the frame's layout phase.
  static void ForceUpdateCanvases();

  // What this canvas drew at its last rebuild, back to front.
  const std::vector<UIDrawRecord>& drawRecords() const;
  // The topmost raycast target under a screen point, or null.
  Graphic* Raycast(Vector2 screen) const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class UISystem;

  struct Node {
    GameObject* go = nullptr;
    RectTransform* rt = nullptr;
    Graphic* graphic = nullptr;
    CanvasGroup* group = nullptr;
    LayoutGroup* layout = nullptr;
    ContentSizeFitter* fitter = nullptr;
    LayoutElement* element = nullptr;
    UIClipper* clipper = nullptr;
    ScreenFill* fill = nullptr;
    int parent = -1;
    int firstChild = -1;
    int nextSibling = -1;
    uint32_t kidsBegin = 0;
    uint32_t kidsCount = 0;
    uint32_t changeCount = 0;
    bool sizeChanged = false;
  };
  struct NodeState {
    float alpha;
    bool blocks;
    bool clipped;
    Rect clip;  // what this node's children are clipped to
  };
  // A graphic's finished pieces and what they were made from: unchanged
  // graphics are not populated again when something else redraws.
  struct Drawn {
    UIDrawList pieces;  // appended to the frame's list as they are
    std::vector<UIDrawRecord> records;
    bool valid = false;
    uint64_t serial = 0;
    uint32_t moves = 0;  // the Transform's change count: its world pose is as it was
    Rect rect;
    float alpha = 1.0f;
    bool clipped = false;
    Rect clip;
    // Where the pointer hits it, in screen pixels, and what that was made from.
    bool hitValid = false;
    uint32_t hitMoves = 0;
    Rect hitRect;
    Rect hitBox;
  };
  struct Hit {
    Graphic* graphic;
    RectTransform* rt;
    Rect box;  // screen pixels
    bool clipped;
    Rect clip;
  };
  struct Cache {
    std::vector<Node> nodes;
    std::vector<GameObject*> kids;  // every child of every node, as last seen
    std::vector<NodeState> states;
    std::vector<Drawn> drawn;
    std::vector<Hit> hits;
    // The nodes drawn at the last rebuild; their records are gathered when asked for.
    std::vector<uint32_t> shown;
    std::vector<UIDrawRecord> records;
    bool recordsStale = false;
    std::vector<UIQuad> quads;  // what the graphic being redrawn hands over
    CanvasScaler* scaler = nullptr;
    float scale = 1.0f;
    bool moved = false;
    int serial = 0;
  };

  void RebuildNodes();
  int Visit(GameObject* go, RectTransform* rt, int parent, int prevSibling);
  void Layout();
  void ArrangeChildren(int index);
  // False when a node's child list is not what it was.
  bool CheckNodes();
  // With no list (a device that draws nothing), only the hit boxes the
  // pointer needs are kept: graphics are not populated.
  void BuildDraw(UIDrawList* list);
  float ComputeScale() const;
  // The insets the root keeps clear of, in screen pixels (none unless it keeps to the safe area).
  ScreenInsets Insets() const;

  int sortingOrder_ = 0;
  bool safeArea_ = false;
  Transient<Cache> cache_;
};

}  // namespace engine
