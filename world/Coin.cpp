#include "world/Coin.h"

#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"

using namespace engine;

void Coin::Awake() {
  look_ = GetComponentInChildren<Renderer>();
  if (transform()->childCount() == 0) return;
  if (auto* c = transform()->GetChild(0)->gameObject()->GetComponent<Collider>()) c->SetIsTrigger(true);
}

// Unseen, a spin changes nothing anyone notices but costs the physics a new
// place for the trigger every step; a level holds a hundred coins, a screen
// shows a dozen. The trigger catches the body at any angle of the spin.
void Coin::Update() {
  if (Renderer* r = look_.get(); r != nullptr && !r->isVisible()) return;
  transform()->Rotate(Vector3(0.0f, -90.0f * Time::deltaTime, 0.0f), Space::Self);
}
