/*
 * Builds a single sequence that enlarges an object while its materials fade to nothing, ready for
 * the caller to add a completion.
 */
#include "world/Extentions.h"

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/tween/Tweens.h"

using namespace engine;

SequencePtr Extentions::DoFadeEffect(GameObject* obj, float scaleTilling) {
  auto seq = Tweens::Sequence();
  // An empty sequence, not null, so a caller can still chain onto it.
  if (obj == nullptr) return seq;
  Transform* t = obj->transform();
  seq->Append(Tweens::Scale(t, t->lossyScale() * scaleTilling, 0.5f)->SetEase(Ease::Linear));
  // Every renderer of the picture fades; an opaque one is drawn blended so the fade shows.
  static const Shader* blended = Shader::Find("Transparent");
  for (Renderer* r : obj->GetComponentsInChildren<Renderer>(true)) {
    std::shared_ptr<Material> m = r->material();
    if (!m->isTransparent() && blended != nullptr) m->SetShader(blended);
    // Both lambdas share ownership of the material, which keeps it alive while the tween holds
    // them.
    seq->Join(Tweens::To<float>([m] { return m->alpha(); }, [m](const float& a) { m->SetAlpha(a); }, 0.0f, 0.5f, obj));
  }
  return seq;
}
