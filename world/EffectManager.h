#pragma once
// Spawns the particle effects of the level and flies coins into the coin
// counter. Every effect removes itself (SelfDesrtoy); flying coins are
// destroyed at the end of their flight.
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Sequence.h"

#include <optional>

class EffectManager : public engine::Component {
 public:
  static inline engine::Handle<EffectManager> Instance;

  engine::Handle<engine::GameObject> CoinGetEffect;
  engine::Handle<engine::GameObject> StructureExplodeEffect;
  engine::Handle<engine::GameObject> eggExplodeEffect;
  engine::Handle<engine::GameObject> diamondGetEffect;
  engine::Handle<engine::GameObject> chaseItemCollideEffect;
  engine::Handle<engine::GameObject> CoinTemplate;  // the UI coin of the coin flight
  engine::Handle<engine::Transform> coinIconTrans;  // where flying coins head for
  engine::Handle<engine::Transform> coinEffectPos;  // where they start by default

  void Awake() override;
  void OnDestroy() override;

  void PlayCoinGetEffect(const engine::Vector3& pos, const engine::Quaternion& q, float destroyTime);
  void PlayStrucExplodeEffect(const engine::Vector3& pos, const engine::Quaternion& q, float destroyTime);
  void PlayChaseItemCollideEffect(const engine::Vector3& pos);
  void PlayDiamondGetEffect(engine::Transform* parent);
  void PlayEggExplodeEffect(engine::Transform* parent);
  // One coin per 5 (rounded down) flies from `pos` (else coinEffectPos) into
  // the coin icon. Returns the last coin's sequence; none below 5.
  engine::SequencePtr ShowCoinGetEffect(int num, std::optional<engine::Vector3> pos = std::nullopt);

 private:
  void PlayEffect(engine::Transform* effect, float destroyTime);
};
