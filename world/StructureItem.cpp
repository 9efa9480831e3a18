#include "world/StructureItem.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/render/ParticleSystem.h"

using namespace engine;

void StructureItem::OnCollisionEnter(const Collision& collision) {
  if (smashed_ || collision.gameObject == nullptr || !collision.gameObject->CompareTag("Player")) return;
  ParticleSystem* debris = nullptr;
  if (GameObject* smash = Resources::Load(kSmashResource)) {
    GameObject* copy = Instantiate(smash, transform()->position(), Quaternion::identity());
    debris = copy->GetComponent<ParticleSystem>();
  }
  // The wall's volume goes off with its first touched block: no reward for this wall.
  if (GameObject* wall = gameObject()->parentObject()) {
    if (auto* volume = wall->GetComponent<Collider>()) volume->SetEnabled(false);
  }
  if (debris != nullptr) {
    // Debris in the block's own colour; the particle shader stays.
    auto* own = GetComponent<Renderer>();
    auto* pr = debris->GetComponent<ParticleSystemRenderer>();
    if (own != nullptr && own->sharedMaterial() && pr != nullptr)
      pr->material()->SetColor(own->sharedMaterial()->color());
    debris->Play();
  }
  // Gone at the end of this frame, as a destroy is; asked for once the physics
  // callbacks are over, so that the body hears of this touch too (a collider
  // on its way out reports nothing more). A routine rather than a check in
  // every block's Update: a level has hundreds of blocks and few are touched.
  smashed_ = true;
  if (isActiveAndEnabled()) StartRoutine(RemoveAfterCallbacks());
}

engine::Routine StructureItem::RemoveAfterCallbacks() {
  co_await Wait(0.0f);  // this frame's routines run after its physics steps and before its destroys
  Object::Destroy(gameObject());
}
