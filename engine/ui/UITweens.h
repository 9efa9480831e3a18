#pragma once
// Tweens of UI values, on top of the tween library: each acts on (and is
// found and killed by) the component it moves, and dies quietly with it.
//   UITweens::FillAmount(energyFill, 0.375f, 0.1f);
//   UITweens::HorizontalNormalizedPos(scroll, 1.0f, 0.3f);
//   UITweens::Fade(skipText, 0.0f, 0.1f)->From();  // from clear up to its own alpha
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/tween/Tweens.h"

namespace engine {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;
class ScrollRect;

struct UITweens {
  static TweenerPtr<float> Fade(Graphic* graphic, float endAlpha, float duration);
  // Stops any tween on `graphic` and fades it up from clear to `alpha`: a
  // control that appears late (a skip button) comes in softly.
  static TweenerPtr<float> FadeIn(Graphic* graphic, float alpha, float duration);
  static TweenerPtr<Color> ColorTo(Graphic* graphic, const Color& end, float duration);
  static TweenerPtr<float> FillAmount(Image* image, float end, float duration);
  static TweenerPtr<float> HorizontalNormalizedPos(ScrollRect* scroll, float end, float duration);
  static TweenerPtr<float> VerticalNormalizedPos(ScrollRect* scroll, float end, float duration);
  static TweenerPtr<float> Fade(CanvasGroup* group, float endAlpha, float duration);
  static TweenerPtr<Vector2> AnchorPos(RectTransform* rt, Vector2 end, float duration);
  static TweenerPtr<Vector2> SizeDelta(RectTransform* rt, Vector2 end, float duration);
};

}  // namespace engine
