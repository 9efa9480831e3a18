#pragma once
// A turn at a plaza, the same for the runner and the chase characters: the
// mover rotates to its new heading over its turn time, then slides across
// onto the ground it has reached (as known when the rotation ends). The
// player's presses wait for the rotation.
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "game/GameController.h"

// Mover: a component with `turnTime` (seconds) and `curGround` (a Handle<Transform>).
template <class Mover>
void TurnOntoGround(Mover* mover, float yaw, bool alignZ) {
  using namespace engine;
  if (GameController* gc = GameController::Instance.get()) gc->canControl = false;
  Handle<Mover> self(mover);
  Tweens::Rotate(mover->transform(), Vector3(0.0f, yaw, 0.0f), mover->turnTime)->OnComplete([self, alignZ] {
    Mover* m = self.get();
    if (m == nullptr) return;
    if (Transform* ground = m->curGround.get()) {
      if (alignZ) Tweens::MoveZ(m->transform(), ground->position().z, 0.5f);
      else Tweens::MoveX(m->transform(), ground->position().x, 0.5f);
    }
    if (GameController* gc = GameController::Instance.get()) gc->canControl = true;
  });
}
