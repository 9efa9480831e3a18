/*
 * Turns an image's sprite, or a raw texture, into quads in element space for the draw context.
 * Property setters return early on an unchanged value, and Populate later reads what they stored.
 * An image yields nothing, one quad, or up to nine when a bordered sprite is sliced; a raw image
 * yields one.
 */
#include "engine/ui/Image.h"

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Image::SetSprite(std::shared_ptr<Sprite> sprite) {
  if (sprite == sprite_) return;
  sprite_ = std::move(sprite);
  Redraw();
  RelayoutParent();
}

void Image::SetType(Type type) {
  if (type == type_) return;
  type_ = type;
  Redraw();
}

void Image::SetFillMethod(FillMethod method) {
  if (method == fillMethod_) return;
  fillMethod_ = method;
  Redraw();
}

void Image::SetFillAmount(float amount) {
  amount = Mathf::Clamp01(amount);
  if (amount == fillAmount_) return;
  fillAmount_ = amount;
  // The other types don't draw the amount; it is kept, and switching to Filled later redraws with
  // it.
  if (type_ == Type::Filled) Redraw();
}

void Image::SetFillOrigin(int origin) {
  if (origin == fillOrigin_) return;
  fillOrigin_ = origin;
  Redraw();
}

void Image::SetFillClockwise(bool clockwise) {
  if (clockwise == fillClockwise_) return;
  fillClockwise_ = clockwise;
  Redraw();
}

void Image::SetPreserveAspect(bool on) {
  if (on == preserveAspect_) return;
  preserveAspect_ = on;
  Redraw();
}

void Image::SetFillCenter(bool on) {
  if (on == fillCenter_) return;
  fillCenter_ = on;
  Redraw();
}

void Image::SetNativeSize() {
  if (!sprite_ || gameObject() == nullptr) return;
  if (auto* rt = GetComponent<RectTransform>()) {
    // With both anchors at one point the element doesn't stretch with its parent, so the size
    // delta is its size.
    rt->SetAnchors(Vector2(0.5f, 0.5f), Vector2(0.5f, 0.5f));
    rt->SetSizeDelta(sprite_->rect.size());
  }
}

// Without a sprite this is zero, not the negative that stands for no natural size in Graphic.
float Image::preferredWidth() const { return sprite_ ? sprite_->rect.width : 0.0f; }
float Image::preferredHeight() const { return sprite_ ? sprite_->rect.height : 0.0f; }

void Image::Populate(UIDrawContext& context) const {
  Rect r = context.rect;
  // Slicing ignores preserveAspect; a sprite without borders falls through and is drawn as one
  // quad.
  if (type_ == Type::Sliced && sprite_ && sprite_->hasBorder()) {
    PopulateSliced(context, r);
    return;
  }
  if (type_ == Type::Filled && fillAmount_ <= 0.0f) return;
  if (preserveAspect_ && sprite_ && sprite_->rect.width > 0 && sprite_->rect.height > 0 && r.width > 0 &&
      r.height > 0) {
    // Shrink one side, keeping the pivot's place in the rectangle.
    float aspect = sprite_->rect.width / sprite_->rect.height;
    // Coordinates are relative to the pivot: x -50 and width 200 give 0.25. With height 100 and a
    // square sprite, the width becomes 100 and x becomes -50 + 100 * 0.25 = -25, again a quarter
    // of the width.
    Vector2 pivot(-r.x / r.width, -r.y / r.height);
    if (r.width / r.height > aspect) {
      float w = r.height * aspect;
      r.x += (r.width - w) * pivot.x;
      r.width = w;
    } else {
      float h = r.width / aspect;
      r.y += (r.height - h) * pivot.y;
      r.height = h;
    }
  }
  UIQuad q;
  q.rect = r;
  q.color = drawColor();
  q.material = material();
  if (sprite_) {
    q.texture = sprite_->texture;
    q.uv = sprite_->uv();
  }
  // A full fill needs no cut and goes out as a plain quad.
  if (type_ == Type::Filled && fillAmount_ < 1.0f && fillMethod_ != FillMethod::None) {
    q.fillMethod = fillMethod_;
    q.fillAmount = fillAmount_;
    q.fillOrigin = fillOrigin_;
    q.fillClockwise = fillClockwise_;
  }
  context.AddQuad(std::move(q));
}

void Image::PopulateSliced(UIDrawContext& context, const Rect& r) const {
  const Sprite& s = *sprite_;
  // Borders in canvas units, shrunk together when the rectangle is smaller than both.
  float left = s.border.x, bottom = s.border.y, right = s.border.z, top = s.border.w;
  // Borders of 30 and 30 in a width of 40 give kx = 2/3, so each takes 20 and the middle column
  // has no width.
  float kx = left + right > r.width && left + right > 0 ? r.width / (left + right) : 1.0f;
  float ky = bottom + top > r.height && bottom + top > 0 ? r.height / (bottom + top) : 1.0f;
  float xs[4] = {r.xMin(), r.xMin() + left * kx, r.xMax() - right * kx, r.xMax()};
  float ys[4] = {r.yMin(), r.yMin() + bottom * ky, r.yMax() - top * ky, r.yMax()};
  Rect uv = s.uv();
  float tw = static_cast<float>(s.texture ? s.texture->width() : 1);
  float th = static_cast<float>(s.texture ? s.texture->height() : 1);
  // Texture coordinates use the unshrunk borders, so a squeezed border still shows all of its
  // pixels.
  float us[4] = {uv.xMin(), uv.xMin() + left / tw, uv.xMax() - right / tw, uv.xMax()};
  float vs[4] = {uv.yMin(), uv.yMin() + bottom / th, uv.yMax() - top / th, uv.yMax()};
  UIQuad q;
  q.color = drawColor();
  q.material = material();
  q.texture = s.texture;
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 3; ++x) {
      if (x == 1 && y == 1 && !fillCenter_) continue;
      q.rect = Rect::MinMaxRect(xs[x], ys[y], xs[x + 1], ys[y + 1]);
      q.uv = Rect::MinMaxRect(us[x], vs[y], us[x + 1], vs[y + 1]);
      context.AddQuad(q);
    }
  }
}

// ---- RawImage ----

void RawImage::SetTexture(std::shared_ptr<Texture> texture) {
  if (texture == texture_) return;
  texture_ = std::move(texture);
  Redraw();
  RelayoutParent();
}

void RawImage::SetUvRect(const Rect& uv) {
  if (uv == uvRect_) return;
  uvRect_ = uv;
  Redraw();
}

float RawImage::preferredWidth() const {
  // Counts only the part shown: a texture 256 pixels wide with a uv width of 0.5 gives 128.
  return texture_ ? static_cast<float>(texture_->width()) * uvRect_.width : 0.0f;
}
float RawImage::preferredHeight() const {
  return texture_ ? static_cast<float>(texture_->height()) * uvRect_.height : 0.0f;
}

void RawImage::Populate(UIDrawContext& context) const {
  UIQuad q;
  q.rect = context.rect;
  q.uv = uvRect_;
  q.color = drawColor();
  // May be null; the quad still goes out, carrying the colour.
  q.texture = texture_;
  q.material = material();
  context.AddQuad(q);
}

}  // namespace engine
