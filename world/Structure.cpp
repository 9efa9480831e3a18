#include "world/Structure.h"

#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/tween/Tweens.h"
#include "game/GameController.h"
#include "game/GameEvents.h"
#include "game/PlayerData.h"
#include "track/Substance.h"
#include "world/EffectManager.h"
#include "world/Extentions.h"
#include "world/Player.h"
#include "world/StructureItem.h"
#include "world/VibrateManager.h"
#include "world/WallSeeThrough.h"

#include <vector>

using namespace engine;

namespace {

std::vector<GameObject*> Blocks(const Transform* wall) {
  std::vector<GameObject*> out;
  for (int i = 0; i < wall->childCount(); ++i) {
    GameObject* block = wall->GetChild(i)->gameObject();
    if (!block->destroyRequested()) out.push_back(block);
  }
  return out;
}

// A fading picture of a block: it must not be touched or mistaken for a wall.
GameObject* OutlineCopy(GameObject* block) {
  Transform* bt = block->transform();
  GameObject* copy = Instantiate(block, bt->position(), bt->rotation());
  copy->transform()->SetLocalScale(bt->lossyScale());
  copy->SetTag("Untagged");
  for (Collider* c : copy->GetComponentsInChildren<Collider>(true)) c->SetEnabled(false);
  for (StructureItem* item : copy->GetComponentsInChildren<StructureItem>(true)) item->SetEnabled(false);
  for (Renderer* r : copy->GetComponentsInChildren<Renderer>(true)) {
    // Opaque even when the block is drawn faint behind the body (WallSeeThrough).
    Color colour = r->sharedMaterial() ? r->sharedMaterial()->color() : Color::white();
    colour.a = 1.0f;
    if (const auto& look = Structure::outlineMaterial) {
      auto own = std::make_shared<Material>(*look);
      own->SetColor(colour);
      r->SetSharedMaterial(std::move(own));
    } else if (const Shader* rim = Shader::Find("Toon/RimOutline")) {
      r->material()->SetShader(rim);
      r->material()->SetColor(colour);
    }
  }
  return copy;
}

}  // namespace

void Structure::Awake() {
  for (GameObject* block : Blocks(transform())) {
    if (block->GetComponent<StructureItem>() == nullptr) block->AddComponent<StructureItem>();
  }
  gameObject()->SetTag("Structure");
  if (GetComponent<WallSeeThrough>() == nullptr) gameObject()->AddComponent<WallSeeThrough>();
}

void Structure::OnTriggerEnter(Collider* other) { Entry(other); }
void Structure::OnTriggerStay(Collider* other) { Entry(other); }

// Only the first report after the wall was laid counts, whoever it came from.
void Structure::Entry(Collider* other) {
  if (hasCollideEnter || other == nullptr) return;
  hasCollideEnter = true;
  if (other->gameObject()->CompareTag("Player") && PlayerData::GetInstance()->IsSpecialState) Explode();
}

void Structure::OnTriggerExit(Collider* other) {
  if (other == nullptr || !other->gameObject()->CompareTag("Player") || hasColliderExit) return;
  hasColliderExit = true;
  if (PlayerData::GetInstance()->IsSpecialState) return;
  // A touched block switches the volume off, so an exit heard is a clean pass.
  if (!hasExploded) GameEvents::WallPassedClean.Invoke();
  // The body fitted the hole: one wall nearer to the end of the drag hint.
  PlayerData::GetInstance()->NoteShapedWall();
  if (GameController* gc = GameController::Instance.get()) gc->AddEnergy();
  for (GameObject* block : Blocks(transform())) {
    GameObject* copy = OutlineCopy(block);
    Handle<GameObject> handle(copy);
    Extentions::DoFadeEffect(copy, 1.5f)->OnComplete([handle] { Object::Destroy(handle.get()); });
  }
  VibrateManager::VibrateMedium();
}

void Structure::Explode() {
  // The ground piece the wall stands on, above the wall's own root: the
  // blocks fly away from a point on the track, not apart in the wall's plane.
  Substance* piece = GetComponentInParent<Substance>();
  Transform* ground = piece != nullptr ? piece->transform() : transform()->parent();
  const Vector3 centre = ground != nullptr ? ground->position() : transform()->position();
  const Quaternion rotation = ground != nullptr ? ground->rotation() : transform()->rotation();
  if (EffectManager* fx = EffectManager::Instance.get()) fx->PlayStrucExplodeEffect(centre, rotation, 1.0f);
  if (!hasExploded) {
    hasExploded = true;
    GameEvents::WallExploded.Invoke();
  }
  for (GameObject* block : Blocks(transform())) {
    // A second explosion pushes the same debris again rather than stacking bodies.
    auto* body = block->GetComponent<Rigidbody>();
    if (body == nullptr) body = block->AddComponent<Rigidbody>();
    block->SetTag("Untagged");
    body->AddExplosionForce(500.0f, centre, 5.0f);
    Object::Destroy(block, 3.0f);
  }
  VibrateManager::VibrateMedium();
}

Vector2 Structure::HoleWorldSize() const {
  const Vector3 s = transform()->lossyScale();
  return Vector2(holeSize.x * Mathf::Abs(s.x), holeSize.y * Mathf::Abs(s.y));
}

float Structure::FittingHeight(float bodyWidth, float bodyHeight) const {
  if (bodyWidth <= 0.0f || bodyHeight <= 0.0f) return 0.0f;
  const Vector2 hole = HoleWorldSize();
  // On the drag line the x scale is 2 - y: the width fits below hole.x and
  // the height below hole.y, which bounds y from both sides.
  const float low = Mathf::Max(Player::minScale, 2.0f - hole.x / bodyWidth);
  const float high = Mathf::Min(Player::maxScale, hole.y / bodyHeight);
  if (low >= high) return 0.0f;
  return (low + high) * 0.5f;
}
