#include "world/Coin.h"

#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"

#include <cmath>

using namespace engine;

void Coin::Awake() {
  if (Transform* model = transform()->Find(kModelName)) {
    model_ = model;
    modelRest_ = model->localRotation();
    picture_ = model->gameObject()->GetComponent<Renderer>();
  }
  if (transform()->childCount() == 0) return;
  if (auto* c = transform()->GetChild(0)->gameObject()->GetComponent<Collider>()) c->SetIsTrigger(true);
}

namespace {

// Coins laid together turn together: their pictures share the angle and the
// rest pose, so the turn is worked out once a frame for all of them.
struct LastTurn {
  float spin = -1.0f;
  Quaternion rest, turned;
  const Quaternion& For(float s, const Quaternion& r) {
    if (s != spin || r.x != rest.x || r.y != rest.y || r.z != rest.z || r.w != rest.w) {
      spin = s;
      rest = r;
      turned = Quaternion::AngleAxis(s, Vector3::up()) * r;  // a turn about y alone
    }
    return turned;
  }
};
LastTurn lastTurn;

}  // namespace

float Coin::SpinAt(double time) {
  // In double: a long session's clock would cost a float its fractions of a degree.
  const double degrees = std::fmod(-90.0 * time, 360.0);
  return static_cast<float>(degrees < 0.0 ? degrees + 360.0 : degrees);
}

// Against a positive yaw, 90 degrees a second. Only the picture turns, and
// only while a camera saw it in the last frame drawn: the angle follows the
// clock, so a coin that comes into view turns with the others.
void Coin::Update() {
  if (Transform* model = model_.get()) {
    // Headless, nothing is drawn: no camera sees a coin.
    if (!RenderSystem::lastFrameListedScene()) return;
    const Renderer* picture = picture_.get();
    if (picture != nullptr && !picture->isVisible()) return;
    model->SetLocalRotation(lastTurn.For(SpinAt(Time::time), modelRest_));
    return;
  }
  transform()->Rotate(Vector3(0.0f, -90.0f * Time::deltaTime, 0.0f), Space::Self);
}
