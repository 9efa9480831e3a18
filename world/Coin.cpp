#include "world/Coin.h"

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"

using namespace engine;

void Coin::Awake() {
  if (Transform* model = transform()->Find(kModelName)) {
    model_ = model;
    modelRest_ = model->localRotation();
  }
  if (transform()->childCount() == 0) return;
  if (auto* c = transform()->GetChild(0)->gameObject()->GetComponent<Collider>()) c->SetIsTrigger(true);
}

// Against a positive yaw, 90 degrees a second.
void Coin::Update() {
  const float step = -90.0f * Time::deltaTime;
  if (Transform* model = model_.get()) {
    spin_ = Mathf::Repeat(spin_ + step, 360.0f);
    model->SetLocalRotation(Quaternion::AngleAxis(spin_, Vector3::up()) * modelRest_);  // a turn about y alone
    return;
  }
  transform()->Rotate(Vector3(0.0f, step, 0.0f), Space::Self);
}
