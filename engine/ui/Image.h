#pragma once
// A sprite in the element's rectangle. Simple stretches it; Sliced keeps the
// sprite's border at its size and stretches the middle; Filled shows only
// `fillAmount` of it (0..1, clamped), cut horizontally, vertically or as a
// clock hand turning from `fillOrigin` (see FillOrigin). Without a sprite the
// image is a plain rectangle of its colour.
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

#include <memory>

namespace engine {

class Image : public Graphic {
 public:
  enum class Type { Simple, Sliced, Filled };

  const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
  void SetSprite(std::shared_ptr<Sprite> sprite);
  Type type() const { return type_; }
  void SetType(Type type);
  FillMethod fillMethod() const { return fillMethod_; }
  void SetFillMethod(FillMethod method);
  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount);
  int fillOrigin() const { return fillOrigin_; }
  void SetFillOrigin(int origin);
  bool fillClockwise() const { return fillClockwise_; }
  void SetFillClockwise(bool clockwise);
  // Simple and Filled: keep the sprite's proportions inside the rectangle.
  bool preserveAspect() const { return preserveAspect_; }
  void SetPreserveAspect(bool on);
  // Sliced: whether the middle is drawn.
  bool fillCenter() const { return fillCenter_; }
  void SetFillCenter(bool on);
  // Sizes the element to the sprite's pixels.
  void SetNativeSize();

  float preferredWidth() const override;
  float preferredHeight() const override;
  void Populate(UIDrawContext& context) const override;

 private:
  void PopulateSliced(UIDrawContext& context, const Rect& r) const;

  std::shared_ptr<Sprite> sprite_;
  Type type_ = Type::Simple;
  FillMethod fillMethod_ = FillMethod::Radial360;
  float fillAmount_ = 1.0f;
  int fillOrigin_ = 0;
  bool fillClockwise_ = true;
  bool preserveAspect_ = false;
  bool fillCenter_ = true;
};

// A texture (or a part of it, `uvRect`) in the element's rectangle.
class RawImage : public Graphic {
 public:
  const std::shared_ptr<Texture>& texture() const { return texture_; }
  void SetTexture(std::shared_ptr<Texture> texture);
  const Rect& uvRect() const { return uvRect_; }
  void SetUvRect(const Rect& uv);

  float preferredWidth() const override;
  float preferredHeight() const override;
  void Populate(UIDrawContext& context) const override;

 private:
  std::shared_ptr<Texture> texture_;
  Rect uvRect_{0, 0, 1, 1};
};

}  // namespace engine
