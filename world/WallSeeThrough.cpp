/*
 * Each frame Update places the body and the camera in the wall's local space, where z runs along
 * its forward axis, and compares them with the blocks' far face. The wall goes once through
 * waiting, faded and done: FadeOut keeps each block's material before lowering its alpha, and
 * Restore puts those materials back.
 */
#include "world/WallSeeThrough.h"

#include "engine/math/Mathf.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/tween/Tweens.h"
#include "game/GameController.h"
#include "track/CameraCtrl.h"
#include "world/Player.h"
#include "world/PlayerCtrl.h"

using namespace engine;

// Starts from 0, so the result is never behind the wall's origin. A block at local z 0.2 with z
// scale 1 reaches 0.2 + 0.5 = 0.7, counting on a mesh one unit deep.
float WallSeeThrough::FarFace() const {
  float far = 0.0f;
  const Transform* wall = transform();
  for (int i = 0; i < wall->childCount(); ++i) {
    const Transform* block = wall->GetChild(i);
    far = Mathf::Max(far, block->localPosition().z + Mathf::Abs(block->localScale().z) * 0.5f);
  }
  return far;
}

void WallSeeThrough::Update() {
  if (done_) return;
  GameController* gc = GameController::Instance.get();
  if (gc == nullptr) return;
  const PlayerCtrl* players = gc->playerCtrl.get();
  const Player* body = players != nullptr ? players->curPlayer.get() : nullptr;
  const CameraCtrl* camera = gc->cameraCtrl.get();
  if (body == nullptr || camera == nullptr) return;
  const Transform* wall = transform();
  const float far = FarFace();
  const float eye = wall->InverseTransformPoint(camera->transform()->position()).z;
  if (faded_) {
    // Past the camera, the wall is out of its sight: drawn as it was.
    if (eye > far) {
      Restore();
      done_ = true;
    }
    return;
  }
  // A body half through with the camera still before the wall.
  if (wall->InverseTransformPoint(body->transform()->position()).z > far && eye < 0.0f) FadeOut();
}

void WallSeeThrough::FadeOut() {
  faded_ = true;
  static const Shader* blended = Shader::Find("Transparent");
  const Transform* wall = transform();
  for (int i = 0; i < wall->childCount(); ++i) {
    auto* r = wall->GetChild(i)->gameObject()->GetComponent<Renderer>();
    if (r == nullptr || !r->sharedMaterial()) continue;
    // Saved before r->material() is called, so Restore has the material from before the fade.
    fadedBlocks_.emplace_back(r, r->sharedMaterial());
    std::shared_ptr<Material> own = r->material();
    if (!own->isTransparent() && blended != nullptr) own->SetShader(blended);
    // The lambdas share ownership of the material, keeping it alive while the tween runs.
    Tweens::To<float>([own] { return own->alpha(); }, [own](const float& a) { own->SetAlpha(a); }, kFadedAlpha,
                      kFadeSeconds, r->gameObject())
        ->SetEase(Ease::Linear);
  }
}

void WallSeeThrough::Restore() {
  for (auto& [renderer, original] : fadedBlocks_) {
    if (Renderer* r = renderer.get()) {
      Tweens::Kill(r->gameObject());
      r->SetSharedMaterial(original);
    }
  }
  fadedBlocks_.clear();
}
