/*
 * Builds tweens from a getter, a setter, an end value and a duration. Each also passes its
 * component as the tween's target, the key by which tweens are found and killed. Components must
 * not be null, as the lambdas use them directly.
 */
#include "engine/ui/UITweens.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace engine {

// The raw pointers in these getters and setters are safe: a tween whose
// target is destroyed is killed before it would call them again.

TweenerPtr<float> UITweens::Fade(Graphic* g, float endAlpha, float duration) {
  return Tweens::To<float>([g] { return g->alpha(); }, [g](const float& a) { g->SetAlpha(a); }, endAlpha, duration, g);
}

// The order matters. Killing first stops older tweens, colour tweens included, from writing over
// the new alpha. Then, for alpha 0.8, the graphic is set to 0.8, a fade to 0 is made, and From()
// turns it round to run from 0 up to 0.8.
TweenerPtr<float> UITweens::FadeIn(Graphic* g, float alpha, float duration) {
  Tweens::Kill(g);
  g->SetAlpha(alpha);
  TweenerPtr<float> t = Fade(g, 0.0f, duration);
  t->From();
  return t;
}

// The end colour carries its own alpha, so pass the one the graphic should finish with.
TweenerPtr<Color> UITweens::ColorTo(Graphic* g, const Color& end, float duration) {
  return Tweens::To<Color>([g] { return g->color(); }, [g](const Color& c) { g->SetColor(c); }, end, duration, g);
}

TweenerPtr<float> UITweens::FillAmount(Image* image, float end, float duration) {
  return Tweens::To<float>([image] { return image->fillAmount(); },
                           [image](const float& v) { image->SetFillAmount(v); }, end, duration, image);
}

// Shares its target with the vertical tween, so killing by the scroll rect stops both.
TweenerPtr<float> UITweens::HorizontalNormalizedPos(ScrollRect* s, float end, float duration) {
  return Tweens::To<float>([s] { return s->horizontalNormalizedPosition(); },
                           [s](const float& v) { s->SetHorizontalNormalizedPosition(v); }, end, duration, s);
}

TweenerPtr<float> UITweens::VerticalNormalizedPos(ScrollRect* s, float end, float duration) {
  return Tweens::To<float>([s] { return s->verticalNormalizedPosition(); },
                           [s](const float& v) { s->SetVerticalNormalizedPosition(v); }, end, duration, s);
}

TweenerPtr<float> UITweens::Fade(CanvasGroup* group, float endAlpha, float duration) {
  return Tweens::To<float>([group] { return group->alpha(); }, [group](const float& a) { group->SetAlpha(a); },
                           endAlpha, duration, group);
}

// Position and size tweens share the rect transform as target; killing by it stops both.
TweenerPtr<Vector2> UITweens::AnchorPos(RectTransform* rt, Vector2 end, float duration) {
  return Tweens::To<Vector2>([rt] { return rt->anchoredPosition(); },
                             [rt](const Vector2& v) { rt->SetAnchoredPosition(v); }, end, duration, rt);
}

TweenerPtr<Vector2> UITweens::SizeDelta(RectTransform* rt, Vector2 end, float duration) {
  return Tweens::To<Vector2>([rt] { return rt->sizeDelta(); }, [rt](const Vector2& v) { rt->SetSizeDelta(v); }, end,
                             duration, rt);
}

}  // namespace engine
