#include "engine/render/UIDrawList.h"

#include "engine/math/Mathf.h"

#include <algorithm>

namespace engine {

void UIDrawList::Clear() {
  vertices_.clear();
  batches_.clear();
  items_ = 0;
}

void UIDrawList::AddRect(const Rect& rect, const Color& color) {
  UIQuad q;
  q.rect = rect;
  q.color = color;
  AddQuad(q);
}

namespace {

void PushQuad(std::vector<Vector2>& tris, Vector2 a, Vector2 b, Vector2 c, Vector2 d) {
  tris.insert(tris.end(), {a, b, c, a, c, d});
}

// The point where a ray from the rect's centre at `angle` (radians) leaves it.
Vector2 RectEdge(const Rect& r, float angle) {
  const float c = Mathf::Cos(angle), s = Mathf::Sin(angle);
  const float hw = r.width * 0.5f, hh = r.height * 0.5f;
  float t = Mathf::Infinity;
  if (Mathf::Abs(c) > 1e-6f) t = std::min(t, hw / Mathf::Abs(c));
  if (Mathf::Abs(s) > 1e-6f) t = std::min(t, hh / Mathf::Abs(s));
  return r.center() + Vector2(c, s) * t;
}

}  // namespace

void UIDrawList::AddQuad(const UIQuad& quad) {
  ++items_;
  const Rect& r = quad.rect;
  if (r.width == 0.0f || r.height == 0.0f) return;
  const float amount = Mathf::Clamp01(quad.fillAmount);
  std::vector<Vector2> tris;
  switch (quad.fillMethod) {
    case FillMethod::None:
      PushQuad(tris, r.min(), {r.xMax(), r.y}, r.max(), {r.x, r.yMax()});
      break;
    case FillMethod::Horizontal: {
      if (amount <= 0.0f) return;
      float w = r.width * amount;
      float x0 = quad.fillOrigin == FillOrigin::Right ? r.xMax() - w : r.x;
      PushQuad(tris, {x0, r.y}, {x0 + w, r.y}, {x0 + w, r.yMax()}, {x0, r.yMax()});
      break;
    }
    case FillMethod::Vertical: {
      if (amount <= 0.0f) return;
      float h = r.height * amount;
      float y0 = quad.fillOrigin == FillOrigin::Top ? r.yMax() - h : r.y;
      PushQuad(tris, {r.x, y0}, {r.xMax(), y0}, {r.xMax(), y0 + h}, {r.x, y0 + h});
      break;
    }
    case FillMethod::Radial360: {
      if (amount <= 0.0f) return;
      // Angles in degrees, counter-clockwise from +x; clockwise sweeps go down.
      static constexpr float kStart[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
      const float start = kStart[std::clamp(quad.fillOrigin, 0, 3)];
      const float dir = quad.fillClockwise ? -1.0f : 1.0f;
      const float sweep = amount * 360.0f;
      std::vector<float> offsets = {0.0f, sweep};
      // Between two corners the rect's edge is straight, so one triangle per
      // piece between neighbouring stops is exact.
      const Vector2 corners[4] = {r.min(), {r.xMax(), r.y}, r.max(), {r.x, r.yMax()}};
      for (const Vector2& c : corners) {
        Vector2 d = c - r.center();
        float phi = Mathf::Atan2(d.y, d.x) * Mathf::Rad2Deg;
        float off = Mathf::Repeat((phi - start) * dir, 360.0f);
        if (off > 0.0f && off < sweep) offsets.push_back(off);
      }
      std::sort(offsets.begin(), offsets.end());
      const Vector2 centre = r.center();
      for (size_t i = 0; i + 1 < offsets.size(); ++i) {
        Vector2 a = RectEdge(r, (start + dir * offsets[i]) * Mathf::Deg2Rad);
        Vector2 b = RectEdge(r, (start + dir * offsets[i + 1]) * Mathf::Deg2Rad);
        tris.insert(tris.end(), {centre, a, b});
      }
      break;
    }
  }
  Emit(tris, quad);
}

void UIDrawList::Emit(const std::vector<Vector2>& tris, const UIQuad& quad) {
  if (tris.empty()) return;
  const Rect& r = quad.rect;
  std::shared_ptr<Texture> texture = quad.texture;
  if (!texture && quad.material) texture = quad.material->mainTexture();
  if (!texture) texture = Texture::White();
  Color color = quad.color;
  ShaderProgram program = ShaderProgram::UI;
  BlendMode blend = BlendMode::Alpha;
  if (quad.material) {
    color *= quad.material->color();
    const Shader* s = quad.material->shader();
    if (s->program() == ShaderProgram::UIGray) program = ShaderProgram::UIGray;
    if (s->blend() == BlendMode::Additive) blend = BlendMode::Additive;
  }
  if (color.a <= 0.0f) return;

  const bool clipped = quad.clipped;
  Rect clip = quad.clipRect;
  if (clipped && (clip.width <= 0.0f || clip.height <= 0.0f)) return;

  if (batches_.empty() || batches_.back().texture != texture || batches_.back().program != program ||
      batches_.back().blend != blend || batches_.back().clipped != clipped ||
      (clipped && batches_.back().clipRect != clip)) {
    UIBatch b;
    b.texture = texture;
    b.program = program;
    b.blend = blend;
    b.clipped = clipped;
    b.clipRect = clip;
    b.firstVertex = static_cast<int>(vertices_.size());
    batches_.push_back(std::move(b));
  }
  const Vector2 pivot(r.x + r.width * quad.pivot.x, r.y + r.height * quad.pivot.y);
  const float rad = quad.rotation * Mathf::Deg2Rad;
  const float cs = Mathf::Cos(rad), sn = Mathf::Sin(rad);
  for (const Vector2& p : tris) {
    Vector2 t((p.x - r.x) / r.width, (p.y - r.y) / r.height);
    Vector2 uv(quad.uv.x + t.x * quad.uv.width, quad.uv.y + t.y * quad.uv.height);
    Vector2 pos = p;
    if (rad != 0.0f) {
      Vector2 d = p - pivot;
      pos = pivot + Vector2(d.x * cs - d.y * sn, d.x * sn + d.y * cs);
    }
    vertices_.push_back({pos, uv, color});
  }
  batches_.back().vertexCount += static_cast<int>(tris.size());
}

Vector2 UIDrawList::AddText(const UIText& text) {
  std::shared_ptr<Font> font = text.font ? text.font : Font::Default();
  if (!font->valid()) return Vector2::zero();
  TextLayout layout = font->Layout(text.text, text.rect, text.style);
  UIQuad q;
  q.color = text.color;
  q.texture = font->atlas();
  q.material = text.material;
  q.clipped = text.clipped;
  q.clipRect = text.clipRect;
  for (const TextGlyph& g : layout.glyphs) {
    q.rect = g.rect;
    q.uv = g.uv;
    AddQuad(q);
    --items_;  // a text is one item, however many glyphs
  }
  ++items_;
  return layout.size;
}

}  // namespace engine
