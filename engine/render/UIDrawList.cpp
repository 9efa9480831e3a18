/*
 * Turns rectangles, fills and text into one vertex array plus a list of batches that cover it in
 * drawing order. AddQuad cuts a rectangle into triangles for its fill, and Emit resolves texture,
 * colour and shader, then adds rotated vertices to the last batch or a new one. AddText sends each
 * glyph through the same path, while Append joins finished lists without rebuilding them. Only the
 * last batch is ever extended, because merging with an earlier one would change what is drawn on
 * top.
 */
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

// The most a quad becomes: a radial fill cut at four corners, five triangles.
constexpr int kMaxQuadVertices = 15;

// Add does not check the array's bounds, so a new fill shape that needs more triangles must raise
// kMaxQuadVertices too.
struct Triangles {
  Vector2 v[kMaxQuadVertices];
  int count = 0;

  void Add(Vector2 a, Vector2 b, Vector2 c) {
    v[count++] = a;
    v[count++] = b;
    v[count++] = c;
  }
  void AddQuad(Vector2 a, Vector2 b, Vector2 c, Vector2 d) {
    Add(a, b, c);
    Add(a, c, d);
  }
};

// The point where a ray from the rect's centre at `angle` (radians) leaves it.
Vector2 RectEdge(const Rect& r, float angle) {
  // The ray leaves through whichever side it meets first, hence the smaller distance. For a 200 x
  // 100 rect at 45 degrees the sides are about 141 and 71 away, so the point is centre + (50, 50).
  // A component near zero is skipped, as the ray runs parallel to that pair of sides and the
  // division would blow up.
  const float c = Mathf::Cos(angle), s = Mathf::Sin(angle);
  const float hw = r.width * 0.5f, hh = r.height * 0.5f;
  float t = Mathf::Infinity;
  if (Mathf::Abs(c) > 1e-6f) t = std::min(t, hw / Mathf::Abs(c));
  if (Mathf::Abs(s) > 1e-6f) t = std::min(t, hh / Mathf::Abs(s));
  return r.center() + Vector2(c, s) * t;
}

// The clip rect counts only when clipping is on, so leftover values in unclipped quads do not
// split a batch.
bool SameBatch(const UIBatch& b, const Texture* texture, ShaderProgram program, BlendMode blend, bool clipped,
               const Rect& clip) {
  return b.texture.get() == texture && b.program == program && b.blend == blend && b.clipped == clipped &&
         (!clipped || b.clipRect == clip);
}

}  // namespace

void UIDrawList::AddQuad(const UIQuad& quad) {
  // Counted before the early returns, so an item that draws nothing still shows in itemCount().
  ++items_;
  const Rect& r = quad.rect;
  // Emit divides by width and height to find texture coordinates, so a zero size must stop here.
  if (r.width == 0.0f || r.height == 0.0f) return;
  const float amount = Mathf::Clamp01(quad.fillAmount);
  // On the stack: a canvas adds a thousand quads whenever anything redraws.
  Triangles tris;
  switch (quad.fillMethod) {
    case FillMethod::None: tris.AddQuad(r.min(), {r.xMax(), r.y}, r.max(), {r.x, r.yMax()}); break;
    case FillMethod::Horizontal: {
      if (amount <= 0.0f) return;
      float w = r.width * amount;
      // A fill from the right keeps the right edge fixed: at x = 10, width 200 and amount 0.25, it
      // covers 160 to 210. Emit takes texture coordinates from these positions, so the image is
      // cropped, not squeezed.
      float x0 = quad.fillOrigin == FillOrigin::Right ? r.xMax() - w : r.x;
      tris.AddQuad({x0, r.y}, {x0 + w, r.y}, {x0 + w, r.yMax()}, {x0, r.yMax()});
      break;
    }
    case FillMethod::Vertical: {
      if (amount <= 0.0f) return;
      float h = r.height * amount;
      float y0 = quad.fillOrigin == FillOrigin::Top ? r.yMax() - h : r.y;
      tris.AddQuad({r.x, y0}, {r.xMax(), y0}, {r.xMax(), y0 + h}, {r.x, y0 + h});
      break;
    }
    case FillMethod::Radial360: {
      if (amount <= 0.0f) return;
      // Angles in degrees, counter-clockwise from +x; clockwise sweeps go down.
      static constexpr float kStart[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
      const float start = kStart[std::clamp(quad.fillOrigin, 0, 3)];
      const float dir = quad.fillClockwise ? -1.0f : 1.0f;
      const float sweep = amount * 360.0f;
      // Room for both ends of the sweep and the four corners.
      float offsets[6] = {0.0f, sweep};
      int stops = 2;
      // Between two corners the rect's edge is straight, so one triangle per
      // piece between neighbouring stops is exact.
      const Vector2 corners[4] = {r.min(), {r.xMax(), r.y}, r.max(), {r.x, r.yMax()}};
      for (const Vector2& c : corners) {
        Vector2 d = c - r.center();
        float phi = Mathf::Atan2(d.y, d.x) * Mathf::Rad2Deg;
        // How far the sweep travels before it reaches this corner, from 0 up to 360. On a square,
        // starting at the bottom and going clockwise, the bottom-left corner at -135 gives 45 and
        // the bottom-right at -45 gives 315. A quarter fill sweeps 90, so only the first becomes a
        // stop and two triangles result.
        float off = Mathf::Repeat((phi - start) * dir, 360.0f);
        // Both comparisons are strict, since a corner lying on an end of the sweep would add an
        // empty triangle.
        if (off > 0.0f && off < sweep) offsets[stops++] = off;
      }
      for (int i = 1; i < stops; ++i) {  // six at most: an insertion sort
        for (int j = i; j > 0 && offsets[j] < offsets[j - 1]; --j) std::swap(offsets[j], offsets[j - 1]);
      }
      const Vector2 centre = r.center();
      for (int i = 0; i + 1 < stops; ++i) {
        Vector2 a = RectEdge(r, (start + dir * offsets[i]) * Mathf::Deg2Rad);
        Vector2 b = RectEdge(r, (start + dir * offsets[i + 1]) * Mathf::Deg2Rad);
        tris.Add(centre, a, b);
      }
      break;
    }
  }
  Emit(tris.v, tris.count, quad);
}

void UIDrawList::Emit(const Vector2* tris, int count, const UIQuad& quad) {
  if (count == 0) return;
  const Rect& r = quad.rect;
  // Pointers only: the shared texture is copied when a batch starts.
  const std::shared_ptr<Texture>* texture = &quad.texture;
  // Texture order is the quad's own, then the material's, then white, which lets plain colours use
  // the same textured path.
  if (!*texture && quad.material) texture = &quad.material->mainTexture();
  if (!*texture) texture = &Texture::White();
  Color color = quad.color;
  ShaderProgram program = ShaderProgram::UI;
  BlendMode blend = BlendMode::Alpha;
  if (quad.material) {
    color *= quad.material->color();
    const Shader* s = quad.material->shader();
    // Only the grey program and additive blending are taken from the material's shader; any other
    // shader draws here as ordinary alpha-blended UI.
    if (s->program() == ShaderProgram::UIGray) program = ShaderProgram::UIGray;
    if (s->blend() == BlendMode::Additive) blend = BlendMode::Additive;
  }
  // Tested after the material's colour is multiplied in, so a fully transparent material also adds
  // no vertices or batch.
  if (color.a <= 0.0f) return;

  const bool clipped = quad.clipped;
  const Rect& clip = quad.clipRect;
  if (clipped && (clip.width <= 0.0f || clip.height <= 0.0f)) return;

  if (batches_.empty() || !SameBatch(batches_.back(), texture->get(), program, blend, clipped, clip)) {
    UIBatch b;
    b.texture = *texture;
    b.program = program;
    b.blend = blend;
    b.clipped = clipped;
    b.clipRect = clip;
    b.firstVertex = static_cast<int>(vertices_.size());
    batches_.push_back(std::move(b));
  }
  const Vector2 pivot(r.x + r.width * quad.pivot.x, r.y + r.height * quad.pivot.y);
  const float rad = quad.rotation * Mathf::Deg2Rad;
  const float cs = rad != 0.0f ? Mathf::Cos(rad) : 1.0f, sn = rad != 0.0f ? Mathf::Sin(rad) : 0.0f;
  const size_t first = vertices_.size();
  vertices_.resize(first + static_cast<size_t>(count));
  // Taken after the resize, which may move the array.
  UIVertex* out = vertices_.data() + first;
  for (int i = 0; i < count; ++i) {
    const Vector2 p = tris[i];
    // Measured on the unrotated point, so the image turns with the quad. A horizontal half fill
    // from the left reaches t.x = 0.5 and shows the left half of the uv span.
    Vector2 t((p.x - r.x) / r.width, (p.y - r.y) / r.height);
    Vector2 uv(quad.uv.x + t.x * quad.uv.width, quad.uv.y + t.y * quad.uv.height);
    Vector2 pos = p;
    if (rad != 0.0f) {
      Vector2 d = p - pivot;
      pos = pivot + Vector2(d.x * cs - d.y * sn, d.x * sn + d.y * cs);
    }
    out[i] = {pos, uv, color};
  }
  batches_.back().vertexCount += count;
}

// The other list must not be this one, because its vertices are inserted from its own storage.
void UIDrawList::Append(const UIDrawList& other) {
  items_ += other.items_;
  if (other.vertices_.empty()) return;
  const int offset = static_cast<int>(vertices_.size());
  vertices_.insert(vertices_.end(), other.vertices_.begin(), other.vertices_.end());
  size_t i = 0;
  if (!batches_.empty()) {
    const UIBatch& b = other.batches_.front();
    UIBatch& last = batches_.back();
    // Only the seam between the two lists can merge. If the last batch here ends at vertex 6 and
    // the first one there has 6 matching vertices, it grows to cover 12 and that first batch is
    // not copied.
    if (last.firstVertex + last.vertexCount == offset && b.firstVertex == 0 &&
        SameBatch(last, b.texture.get(), b.program, b.blend, b.clipped, b.clipRect)) {
      last.vertexCount += b.vertexCount;
      i = 1;
    }
  }
  for (; i < other.batches_.size(); ++i) {
    batches_.push_back(other.batches_[i]);
    // Batches store absolute vertex positions, so each copied one moves by the number of vertices
    // that were here before.
    batches_.back().firstVertex += offset;
  }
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
    // Cancels the count AddQuad just made for this glyph.
    --items_;  // a text is one item, however many glyphs
  }
  ++items_;
  return layout.size;
}

}  // namespace engine
