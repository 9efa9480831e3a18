#include "track/CameraCtrl.h"

#include "engine/tween/Tweens.h"
#include "game/Const.h"
#include "game/GameController.h"

using namespace engine;

void CameraCtrl::SetTarget(Transform* newTarget) {
  target = newTarget;
  // Both tweens read their start pose when they first update, which is
  // after OnLevelBegin has put the camera at its start pose this frame.
  Tweens::LocalMove(transform(), Const::CAMERA_FOLLOW_PLAYER_POS, 0.7f);
  Tweens::LocalRotate(transform(), Const::CAMERA_FOLLOW_PLAYER_ROT, 0.7f);
  followDir = Const::CAMERA_FOLLOW_PLAYER_POS.normalized();
  followDis = Const::CAMERA_FOLLOW_PLAYER_POS.magnitude();
}

void CameraCtrl::OnLevelBegin() {
  transform()->SetPosition(Const::CAMERA_START_POS);
  transform()->SetRotation(Quaternion::Euler(Const::CAMERA_START_ROT));
}

void CameraCtrl::OnCollideStructure() { Tweens::PunchPosition(transform(), Vector3(0.0f, 0.1f, 0.0f), 0.3f, 10, 1.0f); }

Vector3 CameraCtrl::Destination() const {
  Transform* t = target.get();
  if (t == nullptr) return transform()->position();
  Vector3 dest = t->position() + t->rotation() * followDir * followDis;
  dest.y = Const::CAMERA_FOLLOW_PLAYER_POS.y;
  return dest;
}

void CameraCtrl::LateUpdate() {
  GameController* gc = GameController::Instance.get();
  Transform* t = target.get();
  if (gc == nullptr || !gc->hasStart || t == nullptr) return;
  Vector3 dest = Destination();
  Vector3 pos = transform()->position();
  // A fixed fraction per frame, whatever the frame time or time scale.
  if (Vector3::Distance(pos, dest) > 0.01f) transform()->SetPosition(Vector3::Lerp(pos, dest, 0.2f));
  else transform()->SetPosition(dest);
  transform()->SetRotation(t->rotation() * Quaternion::Euler(Const::CAMERA_FOLLOW_PLAYER_ROT));
}
