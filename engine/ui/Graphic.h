#pragma once
// Base of everything a canvas draws: a colour (alpha included), a material,
// and whether the event system may find it under the pointer.
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/render/Material.h"
#include "engine/render/UIDrawList.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {

class Canvas;
class Graphic;
class RectTransform;

// What was drawn for one graphic, in screen pixels (tests and tools read it).
struct UIDrawRecord {
  const Graphic* graphic = nullptr;
  Rect rect;
  Color color;
  float fillAmount = 1.0f;
  bool clipped = false;
  Rect clipRect;
  bool text = false;
};

// Hands a graphic's pieces to the draw list: rectangles in the element's
// own space go out in screen pixels, with the canvas-group alpha and the
// mask clip applied.
class UIDrawContext {
 public:
  // Where the finished pieces go (the canvas keeps them per graphic and hands
  // them to the draw list).
  std::vector<UIQuad>* out = nullptr;
  std::vector<UIDrawRecord>* records = nullptr;
  const Graphic* graphic = nullptr;
  Matrix4x4 world;  // element space to screen pixels
  Rect rect;        // the element's rect()
  float alpha = 1.0f;
  bool clipped = false;
  Rect clipRect;

  // Takes the element's placement; the canvas calls it before Populate.
  void Begin(const Matrix4x4& toScreen);
  // `quad.rect` is in element space; its colour is final but for the group alpha.
  void AddQuad(UIQuad quad);
  // `text.rect` in element space; the font size is in canvas units.
  void AddText(UIText text);
  // Glyphs already laid out in screen pixels (a text's cached layout).
  void AddGlyphs(const UIQuad& style, const std::vector<TextGlyph>& glyphs, Vector2 offset);
  // Screen pixels per element unit (the canvas scale times the Transform scales).
  Vector2 scale() const { return scale_; }
  bool rotated() const { return rotation_ != 0.0f; }
  // Where the element's pivot is on the screen.
  Vector2 origin() const { return origin_; }
  // An element-space rectangle in screen pixels (before any rotation).
  Rect ToScreen(const Rect& local) const {
    return Rect(origin_.x + local.x * scale_.x, origin_.y + local.y * scale_.y, local.width * scale_.x,
                local.height * scale_.y);
  }

 private:
  Vector2 origin_;
  Vector2 scale_{1.0f, 1.0f};
  float rotation_ = 0.0f;
};

class Graphic : public Component {
 public:
  Graphic() = default;
  Graphic(const Graphic& other) = default;
  ~Graphic() override;

  const Color& color() const { return color_; }
  void SetColor(const Color& c);
  float alpha() const { return color_.a; }
  void SetAlpha(float a);
  bool raycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool on);
  // Null: the "UI" shader.
  const std::shared_ptr<Material>& material() const { return material_; }
  void SetMaterial(std::shared_ptr<Material> material);
  // A material of its own with that shader ("UIEffect/ImageGray").
  void SetShader(std::string_view shaderName);

  // Multiplies the colour when drawn, leaving color() alone: a button's
  // pressed or disabled look.
  const Color& tint() const { return tint_; }
  void SetTint(const Color& c);

  RectTransform* rectTransform() const;
  Canvas* canvas() const;

  // Natural size for layout groups (a sprite's pixels, a text's extent);
  // negative when the graphic has none.
  virtual float preferredWidth() const { return -1.0f; }
  virtual float preferredHeight() const { return -1.0f; }

  // Draws into the canvas's list; the canvas calls it when something changed.
  virtual void Populate(UIDrawContext& context) const = 0;
  // Grows with every change of what this graphic draws.
  uint64_t drawSerial() const { return drawSerial_; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 protected:
  // Something drawn changed.
  void Redraw();
  // This graphic's natural size changed.
  void RelayoutParent();
  Color drawColor() const { return color_ * tint_; }

 private:
  Color color_ = Color::white();
  Color tint_ = Color::white();
  uint64_t drawSerial_ = 1;
  bool raycastTarget_ = true;
  std::shared_ptr<Material> material_;
};

}  // namespace engine
