/*
 * Keeps a text's settings and turns them into glyph quads when the canvas draws. Setters bump a
 * version and ask for a redraw, and for a new parent layout where the natural size may change.
 * Populate lays the text out in pixels and reuses the result until the version, font, pixel size
 * or rectangle size differs.
 */
#include "engine/ui/Text.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Text::Changed() {
  ++version_;
  Redraw();
  RelayoutParent();
}

void Text::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  Changed();
}

void Text::SetFontSize(int size) {
  if (size == fontSize_) return;
  fontSize_ = size;
  Changed();
}

void Text::SetAlignment(TextAnchor alignment) {
  if (alignment == alignment_) return;
  alignment_ = alignment;
  // Alignment moves glyphs without changing the natural size, so the parent is not laid out again.
  ++version_;
  Redraw();
}

void Text::SetWrap(bool on) {
  if (on == wrap_) return;
  wrap_ = on;
  Changed();
}

void Text::SetLineSpacing(float spacing) {
  if (spacing == lineSpacing_) return;
  lineSpacing_ = spacing;
  Changed();
}

void Text::SetFontStyle(FontStyle style) {
  if (style == style_) return;
  style_ = style;
  Changed();
}

// Unlike the other setters, this one does not compare first, so setting the same font still forces
// a new layout.
void Text::SetFont(std::shared_ptr<Font> font) {
  font_ = std::move(font);
  Changed();
}

// A font set explicitly wins over the style. The regular face is looked up once and kept.
std::shared_ptr<Font> Text::usedFont() const {
  if (font_) return font_;
  if (style_ == FontStyle::Bold) return Font::Default();
  // The regular face beside the game's bold one, when the system has it.
  static const std::shared_ptr<Font> regular = [] {
    std::string path = Font::Default()->path();
    auto at = path.find("-Bold");
    if (at == std::string::npos) return Font::Default();
    // Removes the five characters of "-Bold": "Face-Bold.ttf" becomes "Face.ttf".
    path.erase(at, 5);
    auto f = Font::Load(path);
    return f->valid() ? f : Font::Default();
  }();
  return regular;
}

float Text::preferredWidth() const {
  if (text_.empty()) return 0.0f;
  return usedFont()->Measure(text_, static_cast<float>(fontSize_)).x;
}

float Text::preferredHeight() const {
  if (text_.empty()) return 0.0f;
  // Stays unlimited when wrapping is off or there is no rect transform.
  float width = Mathf::Infinity;
  if (wrap_ && gameObject()) {
    if (auto* rt = GetComponent<RectTransform>()) width = rt->rect().width;
  }
  auto font = usedFont();
  float lines = font->Measure(text_, static_cast<float>(fontSize_), width).y;
  return lines * lineSpacing_;
}

void Text::Populate(UIDrawContext& context) const {
  if (text_.empty()) return;
  Vector2 scale = context.scale();
  if (scale.x <= 0.0f || scale.y <= 0.0f) return;
  Rect px = context.ToScreen(context.rect);
  // Uses the vertical scale alone: size 40 at scale 1.5 becomes 60 pixels.
  float size = static_cast<float>(fontSize_) * scale.y;
  std::shared_ptr<Font> font = usedFont();
  Laid& l = laid_.value;
  // Position and colour are left out of the test. Glyphs are laid out from (0, 0) and shifted when
  // added, so a moved or recoloured text keeps its layout.
  if (l.font != font.get() || l.version != version_ || l.size != size || l.width != px.width || l.height != px.height) {
    TextStyle style;
    style.fontSize = size;
    style.alignment = alignment_;
    style.wrap = wrap_;
    style.lineSpacing = lineSpacing_;
    l.glyphs = font->Layout(text_, Rect(0, 0, px.width, px.height), style).glyphs;
    l.font = font.get();
    l.version = version_;
    l.size = size;
    l.width = px.width;
    l.height = px.height;
  }
  UIQuad style;
  style.color = drawColor();
  style.texture = font->atlas();
  style.material = material();
  if (context.records) {
    Color c = style.color;
    c.a *= context.alpha;
    context.records->push_back({this, px, c, 1.0f, context.clipped, context.clipRect, true});
  }
  context.AddGlyphs(style, l.glyphs, px.min());
}

}  // namespace engine
