#include "world/Coin.h"

#include "engine/core/Time.h"
#include "engine/physics/Collider.h"

using namespace engine;

void Coin::Awake() {
  if (transform()->childCount() == 0) return;
  if (auto* c = transform()->GetChild(0)->gameObject()->GetComponent<Collider>()) c->SetIsTrigger(true);
}

void Coin::Update() { transform()->Rotate(Vector3(0.0f, -90.0f * Time::deltaTime, 0.0f), Space::Self); }
