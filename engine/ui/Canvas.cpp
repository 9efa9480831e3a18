/*
 * Turns the active objects under a canvas into one flat node list, lays them out in canvas units,
 * feeds their graphics to a draw list and answers which graphic lies under a point. RebuildNodes
 * and Visit make the list with parents ahead of their children, so Layout and BuildDraw each need
 * one forward pass and find a parent's result ready. CheckNodes tells whether that list still
 * matches the hierarchy. BuildDraw also stores the hit boxes that Raycast searches, so a raycast
 * sees the state of the last build. The passes share cache_, whose states and drawn entries use
 * the same indexes as nodes.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenFill.h"
#include "engine/ui/UISystem.h"

#include <cmath>
#include <typeindex>
#include <unordered_map>

namespace engine {

namespace {
int nextSerial = 0;

// What parts a component can play in the canvas walk, known by its class.
// The walk meets the same few classes over and over, and six dynamic casts
// for each component it passes cost a tenth of a headless frame.
struct Roles {
  bool graphic = false, group = false, layout = false, fitter = false, element = false, clipper = false, fill = false;
};

// Keyed by the object's dynamic class, so the casts run once per class and the answer holds for
// every instance of it. The returned reference stays good as the map grows, because unordered_map
// does not move its elements.
const Roles& RolesOf(const Component* p) {
  static std::unordered_map<std::type_index, Roles> known;
  const std::type_index type(typeid(*p));
  if (auto it = known.find(type); it != known.end()) return it->second;
  Roles r;
  r.graphic = dynamic_cast<const Graphic*>(p) != nullptr;
  r.group = dynamic_cast<const CanvasGroup*>(p) != nullptr;
  r.layout = dynamic_cast<const LayoutGroup*>(p) != nullptr;
  r.fitter = dynamic_cast<const ContentSizeFitter*>(p) != nullptr;
  r.element = dynamic_cast<const LayoutElement*>(p) != nullptr;
  r.clipper = dynamic_cast<const UIClipper*>(p) != nullptr;
  r.fill = dynamic_cast<const ScreenFill*>(p) != nullptr;
  return known.emplace(type, r).first->second;
}

// Rects that do not meet give an empty rect, not a negative one: x spans 0..10 and 20..30 give x0
// = 20 and x1 = 10, and the last Max lifts x1 to 20, so the width is 0.
Rect Intersect(const Rect& a, const Rect& b) {
  float x0 = Mathf::Max(a.xMin(), b.xMin()), y0 = Mathf::Max(a.yMin(), b.yMin());
  float x1 = Mathf::Min(a.xMax(), b.xMax()), y1 = Mathf::Min(a.yMax(), b.yMax());
  return Rect::MinMaxRect(x0, y0, Mathf::Max(x0, x1), Mathf::Max(y0, y1));
}

// Inclusive on every edge: a tap on a button's border line hits it.
bool Inside(const Rect& r, Vector2 p) {
  return p.x >= r.xMin() && p.x <= r.xMax() && p.y >= r.yMin() && p.y <= r.yMax();
}

// The upright box around the four transformed corners. For a rotated rect it is larger than the
// shape: a 100 by 100 square turned 45 degrees gets a box about 141 wide.
Rect ScreenBox(const Matrix4x4& m, const Rect& r) {
  Vector3 c[4] = {
      m.MultiplyPoint3x4(Vector3(r.xMin(), r.yMin(), 0)), m.MultiplyPoint3x4(Vector3(r.xMin(), r.yMax(), 0)),
      m.MultiplyPoint3x4(Vector3(r.xMax(), r.yMax(), 0)), m.MultiplyPoint3x4(Vector3(r.xMax(), r.yMin(), 0))};
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (int i = 1; i < 4; ++i) {
    x0 = Mathf::Min(x0, c[i].x);
    x1 = Mathf::Max(x1, c[i].x);
    y0 = Mathf::Min(y0, c[i].y);
    y1 = Mathf::Max(y1, c[i].y);
  }
  return Rect::MinMaxRect(x0, y0, x1, y1);
}
}  // namespace

// Only the settings are copied. The cache holds pointers into the other canvas's hierarchy, so the
// copy starts with an empty one.
Canvas::Canvas(const Canvas& other)
    : Component(other), sortingOrder_(other.sortingOrder_), safeArea_(other.safeArea_) {}

Canvas::~Canvas() { UISystem::Unregister(this); }

void Canvas::Awake() { RectTransform::Of(gameObject()); }

void Canvas::OnEnable() {
  // Numbered before registering, so the system meets the canvas with its new serial. Enabling it
  // again takes a fresh, higher number.
  cache_.value.serial = ++nextSerial;
  UISystem::Register(this);
}

void Canvas::OnDisable() { UISystem::Unregister(this); }

void Canvas::SetSortingOrder(int order) {
  sortingOrder_ = order;
  UISystem::SortCanvases();
  UISystem::DrawChanged();
}

void Canvas::SetKeepsToSafeArea(bool keep) {
  safeArea_ = keep;
  UISystem::LayoutChanged();
}

ScreenInsets Canvas::Insets() const { return safeArea_ ? Screen::safeInsets : ScreenInsets{}; }

// An empty node list means Layout returned before storing a scale, so the scale is worked out
// directly instead.
float Canvas::scaleFactor() const {
  UISystem::EnsureLayout();
  return cache_.value.nodes.empty() ? ComputeScale() : cache_.value.scale;
}

Vector2 Canvas::size() const {
  float s = scaleFactor();
  const ScreenInsets in = Insets();
  return {(static_cast<float>(Screen::width) - in.left - in.right) / s,
          (static_cast<float>(Screen::height) - in.top - in.bottom) / s};
}

RectTransform* Canvas::rectTransform() const { return GetComponent<RectTransform>(); }

// The search starts at the parent object, so the canvas cannot find itself.
bool Canvas::isRootCanvas() const {
  GameObject* p = gameObject() ? gameObject()->parentObject() : nullptr;
  return p == nullptr || p->GetComponentInParent<Canvas>() == nullptr;
}

void Canvas::ForceUpdateCanvases() { UISystem::Refresh(); }

// Layout and size() divide by this result, so a zero, negative, infinite or NaN scale is replaced
// by 1. The scaler is looked up on the object when the list has not stored one.
float Canvas::ComputeScale() const {
  const CanvasScaler* scaler = cache_.value.scaler;
  if (scaler == nullptr && gameObject()) scaler = GetComponent<CanvasScaler>();
  if (scaler == nullptr || !scaler->isActiveAndEnabled()) return 1.0f;
  const ScreenInsets in = Insets();
  float s = scaler->ScaleFor(static_cast<float>(Screen::width) - in.left - in.right,
                             static_cast<float>(Screen::height) - in.top - in.bottom);
  return s > 0.0f && std::isfinite(s) ? s : 1.0f;
}

// ---- the element list ----

void Canvas::RebuildNodes() {
  Cache& c = cache_.value;
  (void)drawRecords();  // what was drawn stays readable until the next rebuild
  // The indexes in shown point into drawn, so they go only after the records were gathered above
  // and before drawn is replaced below.
  c.shown.clear();
  c.nodes.clear();
  c.kids.clear();
  c.scaler = nullptr;
  RectTransform* rt = GetComponent<RectTransform>();
  if (rt == nullptr || !rt->isActiveAndEnabled()) return;
  if (auto* s = GetComponent<CanvasScaler>(); s && s->isActiveAndEnabled()) c.scaler = s;
  Visit(gameObject(), rt, -1, -1);
  c.states.resize(c.nodes.size());
  // Indexes may now stand for other nodes, so nothing drawn earlier is reused: each graphic is
  // populated afresh when next drawn.
  c.drawn.assign(c.nodes.size(), Drawn());
}

// Adds the object, then its subtree, and returns the object's index for the caller to pass on as
// prevSibling. With a root holding A and C, and B inside A, the order is root 0, A 1, B 2, C 3;
// the root's firstChild is 1 and A's nextSibling is 3.
int Canvas::Visit(GameObject* go, RectTransform* rt, int parent, int prevSibling) {
  Cache& c = cache_.value;
  int index = static_cast<int>(c.nodes.size());
  Node n;
  n.go = go;
  n.rt = rt;
  n.parent = parent;
  n.changeCount = go->transform()->changeCount();
  for (const auto& comp : go->components()) {
    Component* p = comp.get();
    if (!p->isActiveAndEnabled()) continue;
    const Roles& r = RolesOf(p);
    // The first active component of a kind wins. One component fills one slot at most, the first
    // still open among its roles, and RolesOf has already proved each static_cast.
    if (r.graphic && !n.graphic) n.graphic = static_cast<Graphic*>(p);
    else if (r.group && !n.group) n.group = static_cast<CanvasGroup*>(p);
    else if (r.layout && !n.layout) n.layout = static_cast<LayoutGroup*>(p);
    else if (r.fitter && !n.fitter) n.fitter = static_cast<ContentSizeFitter*>(p);
    else if (r.element && !n.element) n.element = static_cast<LayoutElement*>(p);
    else if (r.clipper && !n.clipper) n.clipper = static_cast<UIClipper*>(p);
    else if (r.fill && !n.fill) n.fill = static_cast<ScreenFill*>(p);
  }
  // All children are noted, inactive ones and those without a RectTransform too, because
  // CheckNodes compares against the full child list. They are pushed before the recursion so that
  // they stay in one unbroken run.
  n.kidsBegin = static_cast<uint32_t>(c.kids.size());
  n.kidsCount = static_cast<uint32_t>(go->children().size());
  for (const auto& child : go->children()) c.kids.push_back(child.get());
  c.nodes.push_back(n);
  if (prevSibling >= 0) c.nodes[static_cast<size_t>(prevSibling)].nextSibling = index;
  else if (parent >= 0) c.nodes[static_cast<size_t>(parent)].firstChild = index;
  rt->dirty_ = true;

  int prev = -1;
  // The recursion appends to both vectors and may move their storage, so the loop works with
  // indexes and holds no reference or pointer into them.
  uint32_t begin = n.kidsBegin, count = n.kidsCount;
  for (uint32_t k = 0; k < count; ++k) {
    GameObject* child = c.kids[begin + k];
    // Skipping a child leaves out everything below it as well.
    if (!child->activeInHierarchy()) continue;
    auto* crt = child->GetComponent<RectTransform>();
    if (crt == nullptr || !crt->isActiveAndEnabled()) continue;
    prev = Visit(child, crt, index, prev);
  }
  return index;
}

// Returns false at the first child list that differs, which calls for a rebuild. Parents come
// first, so a child taken out of the hierarchy is noticed at its parent before its own node's
// pointers are followed; the pointers in kids are compared but never followed.
bool Canvas::CheckNodes() {
  Cache& c = cache_.value;
  c.moved = false;
  for (Node& n : c.nodes) {
    const auto& ch = n.go->children();
    if (ch.size() != n.kidsCount) return false;
    GameObject* const* seen = c.kids.data() + n.kidsBegin;
    for (uint32_t k = 0; k < n.kidsCount; ++k) {
      if (ch[k].get() != seen[k]) return false;
    }
    uint32_t cc = n.go->transform()->changeCount();
    if (cc != n.changeCount) {
      n.changeCount = cc;
      n.rt->ReconcileWithTransform();
      c.moved = true;
    }
  }
  return true;
}

// ---- layout ----

void Canvas::Layout() {
  Cache& c = cache_.value;
  if (c.nodes.empty()) return;
  float s = ComputeScale();
  c.scale = s;
  float w = static_cast<float>(Screen::width), h = static_cast<float>(Screen::height);
  const ScreenInsets in = Insets();
  // Pixels to canvas units: a 1000 by 2000 screen with a top inset of 100 and a scale of 2 gives
  // 500 by 950, and a top reach of 50.
  Vector2 size((w - in.left - in.right) / s, (h - in.top - in.bottom) / s);
  const ScreenInsets reach{in.top / s, in.right / s, in.bottom / s, in.left / s};

  // The root fills the screen (or its safe area); its Transform turns canvas units into pixels.
  RectTransform* root = c.nodes[0].rt;
  Transform* t = root->transform();
  Vector3 local = t->localPosition();
  // The centre of the area left by the insets, in pixels with y upward. With 2000 pixels of height
  // and 100 off the top, y is 950, the middle of 0..1900.
  Vector3 pos((w + in.left - in.right) * 0.5f, (h + in.bottom - in.top) * 0.5f, local.z);
  // The Transform is written only when a value differs, so a root at rest does not count as moved.
  if (local != pos) t->SetLocalPosition(pos);
  if (t->localScale() != Vector3(s, s, 1.0f)) t->SetLocalScale(Vector3(s, s, 1.0f));
  if (t->localRotation() != Quaternion::identity()) t->SetLocalRotation(Quaternion::identity());
  if (root->sizeDelta_ != size || root->pivot_ != Vector2(0.5f, 0.5f) || root->anchorMin_ != Vector2::zero() ||
      root->anchorMax_ != Vector2::zero()) {
    root->sizeDelta_ = size;
    root->pivot_ = Vector2(0.5f, 0.5f);
    root->anchorMin_ = root->anchorMax_ = Vector2::zero();
    root->dirty_ = true;
  }

  for (size_t i = 0; i < c.nodes.size(); ++i) {
    Node& n = c.nodes[i];
    RectTransform* rt = n.rt;
    bool parentChanged = n.parent >= 0 && c.nodes[static_cast<size_t>(n.parent)].sizeChanged;
    // Cleared before the early continue; a flag left from an earlier layout would make the
    // children lay out again.
    n.sizeChanged = false;
    if (n.fill) n.fill->Reach(reach);  // the insets may change with nothing else
    if (!rt->dirty_ && !parentChanged) continue;
    Rect old = rt->rect_;
    if (i == 0) {
      rt->rect_ = Rect(-size * 0.5f, size);
      rt->anchorRef_ = Vector2::zero();
      rt->anchoredPosition_ = Vector2::zero();
      rt->written_ = t->localPosition();
      rt->dirty_ = false;
    } else {
      const Rect* pr = &c.nodes[static_cast<size_t>(n.parent)].rt->rect_;
      // The order matters: the fitter sets the size, Apply turns it into the final rect, and
      // Arrange then works from that rect. The children come later in the list, so what Arrange
      // changes on them is handled in this same pass.
      if (n.fitter) n.fitter->Fit(rt, pr);
      rt->Apply(pr);
    }
    n.sizeChanged = rt->rect_ != old;
    if (n.layout) n.layout->Arrange(rt);
  }
}

// ---- drawing ----

void Canvas::BuildDraw(UIDrawList* list) {
  Cache& c = cache_.value;
  c.hits.clear();
  c.shown.clear();
  c.hits.reserve(c.nodes.size());
  c.shown.reserve(c.nodes.size());
  c.recordsStale = true;
  UIDrawContext ctx;
  for (size_t i = 0; i < c.nodes.size(); ++i) {
    const Node& n = c.nodes[i];
    NodeState st = n.parent >= 0 ? c.states[static_cast<size_t>(n.parent)] : NodeState{1.0f, true, false, Rect()};
    if (n.group) {
      // Inside a group of alpha 0.5, another of 0.5 gives 0.25, or 0.5 if it ignores its parents.
      // Clipping is inherited either way.
      if (n.group->ignoreParentGroups()) {
        st.alpha = n.group->alpha();
        st.blocks = n.group->blocksRaycasts();
      } else {
        st.alpha *= n.group->alpha();
        st.blocks = st.blocks && n.group->blocksRaycasts();
      }
    }
    // This node draws clipped by its parents' masks; its own mask clips its children.
    bool clipped = st.clipped;
    Rect clip = st.clip;
    const Transform* transform = n.go->transform();
    if (n.clipper) {
      Rect box = ScreenBox(transform->localToWorldMatrix(), n.rt->rect_);
      st.clip = st.clipped ? Intersect(st.clip, box) : box;
      st.clipped = true;
    }
    // Stored before nodes without a graphic are skipped, since their children still start from
    // this state.
    c.states[i] = st;
    if (n.graphic == nullptr) continue;
    // An unchanged graphic is neither placed nor populated again: its world
    // pose is as it was while its Transform's change count is.
    const uint32_t moves = transform->changeCount();
    bool placed = false;
    // Sets the context's matrix at most once per node, and only if drawing or the hit box has to
    // be redone.
    auto place = [&] {
      if (!placed) ctx.Begin(transform->localToWorldMatrix());
      placed = true;
    };
    Drawn& d = c.drawn[i];
    if (auto* m = dynamic_cast<Mask*>(n.clipper); m && !m->showMaskGraphic()) {
      // Hidden but still a surface the pointer hits, as the viewport of a scroll view must be.
    } else if (st.alpha > 0.0f && list != nullptr) {
      // Everything the finished pieces depend on must be compared here, or a stale picture stays
      // on screen. The clip counts only while clipping is on.
      bool same = d.valid && d.serial == n.graphic->drawSerial() && d.alpha == st.alpha && d.clipped == clipped &&
                  (!clipped || d.clip == clip) && d.rect == n.rt->rect_ && d.moves == moves;
      if (!same) {
        place();
        c.quads.clear();
        d.records.clear();
        ctx.out = &c.quads;
        ctx.records = &d.records;
        ctx.graphic = n.graphic;
        ctx.rect = n.rt->rect_;
        ctx.alpha = st.alpha;
        ctx.clipped = clipped;
        ctx.clipRect = clip;
        n.graphic->Populate(ctx);
        d.pieces.Clear();
        for (const UIQuad& q : c.quads) d.pieces.AddQuad(q);
        d.valid = true;
        // Read after Populate, so a serial raised during that call does not by itself cause
        // another redraw.
        d.serial = n.graphic->drawSerial();
        d.alpha = st.alpha;
        d.clipped = clipped;
        d.clip = clip;
        d.rect = n.rt->rect_;
        d.moves = moves;
      }
      // Cached pieces are appended too: the list is put together from the start each time, in node
      // order, which gives back to front.
      list->Append(d.pieces);
      c.shown.push_back(static_cast<uint32_t>(i));
    }
    // Alpha plays no part here, so a fully transparent graphic still takes the pointer. The hit
    // box has its own validity marks because it is needed even when nothing was populated.
    if (n.graphic->raycastTarget() && st.blocks) {
      if (!d.hitValid || d.hitMoves != moves || d.hitRect != n.rt->rect_) {
        place();
        d.hitBox = ctx.rotated() ? ScreenBox(transform->localToWorldMatrix(), n.rt->rect_) : ctx.ToScreen(n.rt->rect_);
        d.hitValid = true;
        d.hitMoves = moves;
        d.hitRect = n.rt->rect_;
      }
      c.hits.push_back({n.graphic, n.rt, d.hitBox, clipped, clip});
    }
  }
}

const std::vector<UIDrawRecord>& Canvas::drawRecords() const {
  // Gathered on demand: only tests and tools read them, and a redraw keeps
  // every unchanged graphic's records where they are.
  Cache& c = const_cast<Cache&>(cache_.value);
  if (c.recordsStale) {
    c.records.clear();
    for (uint32_t i : c.shown) c.records.insert(c.records.end(), c.drawn[i].records.begin(), c.drawn[i].records.end());
    c.recordsStale = false;
  }
  return c.records;
}

// Walks the hits from last to first, so the topmost graphic is tried first. The cheap box and clip
// tests come before the inverse transform.
Graphic* Canvas::Raycast(Vector2 p) const {
  const Cache& c = cache_.value;
  for (auto it = c.hits.rbegin(); it != c.hits.rend(); ++it) {
    if (!Inside(it->box, p)) continue;
    if (it->clipped && !Inside(it->clip, p)) continue;
    // Exact for rotated elements: the box around them is larger.
    Vector3 local = it->rt->transform()->InverseTransformPoint(Vector3(p.x, p.y, 0.0f));
    const Rect& r = it->rt->rect_;
    // Allows for rounding in the inverse transform, so a point on the border still hits. The
    // margin is a thousandth of the longer side, at least 0.001: 0.5 units for a rect 500 wide and
    // less high.
    float eps = 1e-3f * Mathf::Max(1.0f, Mathf::Max(r.width, r.height));
    if (local.x < r.xMin() - eps || local.x > r.xMax() + eps || local.y < r.yMin() - eps || local.y > r.yMax() + eps) {
      continue;
    }
    return it->graphic;
  }
  return nullptr;
}

}  // namespace engine
