#pragma once
// Base of everything a canvas draws: a colour (alpha included), a material,
// and whether the event system may find it under the pointer.
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/render/Material.h"
#include "engine/render/UIDrawList.h"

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
  UIDrawList* list = nullptr;
  std::vector<UIDrawRecord>* records = nullptr;
  const Graphic* graphic = nullptr;
  Matrix4x4 world;  // element space to screen pixels
  Rect rect;        // the element's rect()
  float alpha = 1.0f;
  bool clipped = false;
  Rect clipRect;

  // `quad.rect` is in element space; its colour is final but for the group alpha.
  void AddQuad(UIQuad quad);
  // `text.rect` in element space; the font size is in canvas units.
  void AddText(UIText text);
  // Screen pixels per element unit (the canvas scale times the Transform scales).
  Vector2 scale() const;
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

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 protected:
  // Something drawn changed.
  static void Redraw();
  // This graphic's natural size changed.
  void RelayoutParent();
  Color drawColor() const { return color_ * tint_; }

 private:
  Color color_ = Color::white();
  Color tint_ = Color::white();
  bool raycastTarget_ = true;
  std::shared_ptr<Material> material_;
};

}  // namespace engine
