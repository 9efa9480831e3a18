#pragma once
// The root object that carries the ad manager and analytics through the whole
// run. It lives in the splash scene and survives scene changes; a second one,
// from a later scene, removes itself with its children before they start.
// Its children start hidden so that only the first GameNet wakes them.
#include "ads/GameAd.h"
#include "ads/GameAn.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

class GameNet : public engine::Component {
 public:
  static inline engine::Handle<GameNet> ins;

  engine::Handle<GameAd> gameAd;
  engine::Handle<GameAn> gameAn;

  void Awake() override;

  // The start-up object: a root "GameNet" with hidden children "GameAd" and
  // "GameAn", then woken, so the ad manager starts and then analytics. The
  // splash scene builds it this way; in a scene where GameNet::ins is already
  // set the new one removes itself and GameNet::ins stays.
  static GameNet* Create();
  // GameNet::ins, or a new one through Create (a game scene run on its own).
  static GameNet* EnsureCreated();
};
