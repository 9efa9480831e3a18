/*
 * Assembles UI widgets in layers: some helpers create a placed rect under a parent, others put an
 * Image or Text on it, and the button builders join both and add a Button to the same object. No
 * state is kept between calls, so stacking depends on the order in which a caller builds siblings.
 */
#include "scenes/kit/UiKit.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenFill.h"
#include "engine/ui/Sprites.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace uikit {

// Both anchors share one point, so the size delta is the rect's real size and pos runs from that
// point to the pivot: anchor and pivot {0.5, 1} with pos {0, -50} put the top edge 50 units below
// the parent's top.
RectTransform* Rt(const std::string& name, Transform* parent, Vector2 anchor, Vector2 pivot, Vector2 pos,
                  Vector2 size) {
  RectTransform* rt = RectTransform::Create(name, parent);
  rt->SetAnchors(anchor, anchor);
  rt->SetPivot(pivot);
  rt->SetAnchoredPosition(pos);
  rt->SetSizeDelta(size);
  return rt;
}

RectTransform* Centred(const std::string& name, Transform* parent, Vector2 pos, Vector2 size) {
  return Rt(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, size);
}

RectTransform* Filling(const std::string& name, Transform* parent, float inset) {
  RectTransform* rt = RectTransform::Create(name, parent);
  rt->Stretch();
  // Offsets count from the stretched anchors: an inset of 14 makes the child 28 smaller each way,
  // and a negative one lets it overhang the parent.
  rt->SetOffsetMin({inset, inset});
  rt->SetOffsetMax({-inset, -inset});
  return rt;
}

Image* Picture(RectTransform* rt, const char* sprite, const Color& color, bool taps) {
  auto* img = rt->gameObject()->AddComponent<Image>();
  if (sprite != nullptr) img->SetSprite(Sprites::Get(sprite));
  img->SetColor(color);
  img->SetRaycastTarget(taps);
  return img;
}

Image* Panel(RectTransform* rt, const Color& color, bool taps) {
  Image* img = Picture(rt, "rounded", color, taps);
  img->SetType(Image::Type::Sliced);
  return img;
}

Text* Label(RectTransform* rt, const std::string& s, int size, const Color& color) {
  return Label(rt, s, size, color, TextAnchor::MiddleCenter, true);
}

Text* Label(RectTransform* rt, const std::string& s, int size, const Color& color, TextAnchor align, bool bold) {
  auto* t = rt->gameObject()->AddComponent<Text>();
  t->SetText(s);
  t->SetFontSize(size);
  t->SetColor(color);
  t->SetAlignment(align);
  t->SetWrap(false);
  t->SetFontStyle(bold ? Text::FontStyle::Bold : Text::FontStyle::Normal);
  // Text stays out of hit testing, so a caption leaves the tap to the graphic behind it; TextLink
  // turns this back on.
  t->SetRaycastTarget(false);
  return t;
}

Button* BigButton(const std::string& name, Transform* parent, Vector2 pos, Vector2 size, const Color& color,
                  const std::string& caption, int fontSize) {
  RectTransform* rt = Centred(name, parent, pos, size);
  Panel(rt, color, true);
  auto* b = rt->gameObject()->AddComponent<Button>();
  Label(Filling("Text", rt->transform()), caption, fontSize, kWhite);
  return b;
}

// Call it before building the panel's other widgets: later siblings draw on top, so a veil added
// last would cover them and take their taps.
void Dim(Transform* panel, float opacity) {
  RectTransform* veil = Filling("Dim", panel);
  Picture(veil, "white", Color(0.0f, 0.0f, 0.0f, opacity), true);
  veil->gameObject()->AddComponent<ScreenFill>();
}

RectTransform* Card(Transform* panel, Vector2 pos, Vector2 size, const std::string& title) {
  RectTransform* card = Centred("Card", panel, pos, size);
  Panel(card, kWhite);
  Label(Rt("Title", card->transform(), {0.5f, 1.0f}, {0.5f, 1.0f}, {0, -50}, {size.x - 80, 120}), title, 84, kInk);
  return card;
}

GameObject* FindPanel(GameObject* canvas, const char* name, const char* layout) {
  Transform* t = canvas->transform()->Find(name);
  if (t == nullptr) {
    Log::Error("{}: the canvas has no panel '{}'", layout, name);
    return nullptr;
  }
  return t->gameObject();
}

Button* RoundButton(const char* name, Transform* parent, Vector2 anchor, Vector2 pivot, Vector2 pos, float size,
                    const Color& color) {
  RectTransform* rt = Rt(name, parent, anchor, pivot, pos, {size, size});
  Picture(rt, "circle", color, true);
  return rt->gameObject()->AddComponent<Button>();
}

Button* IconButton(const std::string& name, Transform* parent, Vector2 pos, Vector2 size, const Color& color,
                   const char* icon, const std::string& caption) {
  RectTransform* rt = Centred(name, parent, pos, size);
  Panel(rt, color, true);
  auto* b = rt->gameObject()->AddComponent<Button>();
  // For a 540-wide button the icon's centre is at -270 + 90 = -180, so it spans -225 to -135. The
  // caption is 350 wide around 45, from -130 to 220: 5 units after the icon and 50 short of the
  // right edge.
  Picture(Centred("Icon", rt->transform(), {-size.x * 0.5f + 90.0f, 0}, {90, 90}), icon, kWhite);
  Label(Rt("Text", rt->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {45, 0}, {size.x - 190, size.y}), caption, 58, kWhite);
  return b;
}

Button* TextLink(const std::string& name, Transform* parent, Vector2 pos, const std::string& caption) {
  RectTransform* rt = Centred(name, parent, pos, {460, kLinkHeight});
  Text* t = Label(rt, caption, 54, kQuiet);
  // Label has switched hit testing off, and this text is the button's one graphic, so without this
  // line no tap would reach it.
  t->SetRaycastTarget(true);
  return rt->gameObject()->AddComponent<Button>();
}

Button* CloseButton(Transform* parent) {
  RectTransform* rt = Rt("btn_Close", parent, {0.0f, 1.0f}, {0.0f, 1.0f}, {kEdge, -70}, {kRoundButton, kRoundButton});
  Picture(rt, "circle", Color(1, 1, 1, 0.95f), true);
  for (float angle : {45.0f, -45.0f}) {
    RectTransform* bar = Centred("Bar", rt->transform(), {0, 0}, {74, 16});
    bar->transform()->SetLocalEulerAngles({0, 0, angle});
    Picture(bar, "rounded", kInk);
  }
  return rt->gameObject()->AddComponent<Button>();
}

std::string ShortName(const GameObject* tpl, const std::string& fallback) {
  if (tpl == nullptr) return fallback;
  const std::string& n = tpl->name();
  const size_t cut = n.find('_');
  // Everything after the first '_' is kept, so "A_B_C" gives "B_C" and a trailing '_' gives an
  // empty string; the fallback serves only a null template.
  return cut == std::string::npos ? n : n.substr(cut + 1);
}

void BuildHidden(GameObject* canvas, const char* name, const char* layout,
                 const std::function<void(GameObject*)>& build) {
  GameObject* panel = FindPanel(canvas, name, layout);
  if (panel == nullptr) return;
  bool shown = panel->activeSelf();
  panel->SetActive(false);
  build(panel);
  // A panel that was hidden before stays hidden, and its new components then wait until something
  // else activates it.
  panel->SetActive(shown);
}

}  // namespace uikit
