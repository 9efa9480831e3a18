/*
 * Turns pieces given in an element's own space into quads in screen pixels, and tells the UI
 * system when what an element shows has changed. Begin takes the placement out of the matrix and
 * must run before the Add calls, which share the origin, scale and rotation it leaves behind. The
 * colour, material and raycast setters end in Redraw, which raises the draw serial; enabling,
 * disabling or destroying a graphic reports a change of structure instead.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

#include <cmath>

namespace engine {

// ---- UIDrawContext ----

void UIDrawContext::Begin(const Matrix4x4& m) {
  world = m;
  // Three probes read the matrix: the zero point lands on the pivot's place on the screen, and the
  // two unit axes carry the scale and the angle.
  Vector3 o = m.MultiplyPoint3x4(Vector3::zero());
  Vector3 ax = m.MultiplyVector(Vector3(1, 0, 0));
  Vector3 ay = m.MultiplyVector(Vector3(0, 1, 0));
  origin_ = Vector2(o.x, o.y);
  // Unrotated elements (nearly all) skip the square roots and the angle.
  if (ax.y == 0.0f && ay.x == 0.0f) {
    scale_ = Vector2(ax.x, ay.y);
    rotation_ = 0.0f;
  } else {
    scale_ = Vector2(Vector2(ax.x, ax.y).magnitude(), Vector2(ay.x, ay.y).magnitude());
    rotation_ = std::atan2(ax.y, ax.x) * Mathf::Rad2Deg;
  }
}

void UIDrawContext::AddQuad(UIQuad quad) {
  Rect local = quad.rect;
  if (local.width <= 0.0f || local.height <= 0.0f) return;
  if (scale_.x <= 0.0f || scale_.y <= 0.0f) return;  // scaled to nothing (a pop-in at 0)
  // The rectangle unrotated around the element's pivot, turned by the
  // Transform's angle about that pivot.
  quad.rect = ToScreen(local);
  if (rotation_ != 0.0f) {
    // The draw pivot is a fraction of the rectangle: a local rect at (-50, -20) sized 100 by 40
    // gives (0.5, 0.5). The size check above keeps zero out of the division.
    quad.pivot = Vector2(-local.x / local.width, -local.y / local.height);
    quad.rotation = rotation_;
  }
  quad.color.a *= alpha;
  // A rotated quad is kept even when its unturned rectangle misses the mask, since turning may
  // bring a corner into it.
  if (clipped) {
    quad.clipped = true;
    quad.clipRect = clipRect;
    // Wholly outside the mask (a scroll view's other pages): nothing to draw.
    if (rotation_ == 0.0f && !quad.rect.Overlaps(clipRect)) return;
  }
  if (records) {
    records->push_back({graphic, quad.rect, quad.color, quad.fillMethod == FillMethod::None ? 1.0f : quad.fillAmount,
                        quad.clipped, quad.clipRect, false});
  }
  if (out) out->push_back(std::move(quad));
}

void UIDrawContext::AddText(UIText text) {
  if (scale_.x <= 0.0f || scale_.y <= 0.0f || text.text.empty()) return;
  Rect px = ToScreen(text.rect);
  // Layout runs in pixels, so a size of 20 at scale 1.5 is laid out as 30.
  text.style.fontSize *= scale_.y;
  std::shared_ptr<Font> font = text.font ? text.font : Font::Default();
  // The record is made before the font is checked, so text is recorded even when no valid font can
  // draw it.
  if (records) {
    Color c = text.color;
    c.a *= alpha;
    records->push_back({graphic, px, c, 1.0f, clipped, clipRect, true});
  }
  if (!font->valid()) return;
  TextLayout layout = font->Layout(text.text, Rect(0, 0, px.width, px.height), text.style);
  UIQuad style;
  // Group alpha is left out here because AddGlyphs applies it; multiplying in both places would
  // turn 0.5 into 0.25.
  style.color = text.color;
  style.texture = font->atlas();
  style.material = text.material;
  AddGlyphs(style, layout.glyphs, px.min());
}

void UIDrawContext::AddGlyphs(const UIQuad& style, const std::vector<TextGlyph>& glyphs, Vector2 offset) {
  UIQuad q = style;
  q.color.a *= alpha;
  if (clipped) {
    q.clipped = true;
    q.clipRect = clipRect;
  }
  if (out == nullptr) return;
  for (const TextGlyph& g : glyphs) {
    q.rect = Rect(g.rect.x + offset.x, g.rect.y + offset.y, g.rect.width, g.rect.height);
    if (clipped && !q.rect.Overlaps(clipRect)) continue;
    q.uv = g.uv;
    out->push_back(q);
  }
}

// ---- Graphic ----

Graphic::~Graphic() { UISystem::StructureChanged(); }

void Graphic::Awake() { RectTransform::Of(gameObject()); }

void Graphic::OnEnable() {
  UISystem::EnsureHooked();
  UISystem::StructureChanged();
  RelayoutParent();
}

void Graphic::OnDisable() {
  UISystem::StructureChanged();
  RelayoutParent();
}

void Graphic::Redraw() {
  ++drawSerial_;
  UISystem::DrawChanged();
}

void Graphic::RelayoutParent() {
  if (gameObject() == nullptr) return;
  if (auto* rt = GetComponent<RectTransform>()) rt->MarkLayoutInputChanged();
}

void Graphic::SetColor(const Color& c) {
  if (c == color_) return;
  color_ = c;
  Redraw();
}

void Graphic::SetAlpha(float a) {
  if (a == color_.a) return;
  color_.a = a;
  Redraw();
}

void Graphic::SetRaycastTarget(bool on) {
  if (on == raycastTarget_) return;
  raycastTarget_ = on;
  Redraw();
}

void Graphic::SetMaterial(std::shared_ptr<Material> material) {
  material_ = std::move(material);
  Redraw();
}

void Graphic::SetShader(std::string_view shaderName) { SetMaterial(Material::Create(shaderName)); }

void Graphic::SetTint(const Color& c) {
  if (c == tint_) return;
  tint_ = c;
  Redraw();
}

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

Canvas* Graphic::canvas() const { return GetComponentInParent<Canvas>(); }

}  // namespace engine
