#pragma once
// The player's soft body: runs forward by itself, turns at the turn volumes,
// stretches while a drag lasts (Shift) and wobbles back when it ends (Duang),
// is thrown back by walls (or breaks them in the special state), collects
// coins and diamonds, and plays the finish hop.
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"
#include "world/ForwardRun.h"

#include <memory>
#include <utility>
#include <vector>

namespace engine {
class Rigidbody;
class Collider;
struct Collision;
}  // namespace engine

class Player : public engine::Component {
 public:
  static constexpr float minScale = 0.4f;
  static constexpr float maxScale = 1.6f;
  // Below this height the body has fallen off the track.
  static constexpr float kFallLine = -2.0f;
  // The body is not swept (its box sits above its origin), so one physics
  // step of falling must stay well inside what a 0.6 slab stops, even for a
  // body squashed to 0.4: less than half of their summed heights.
  static constexpr float kMaxFallSpeed = 20.0f;

  bool hasCollideStructure = false;
  bool canMove = false;
  float maxMoveSpeed = 8.0f;
  float curMoveSpeed = 0.0f;
  float turnTime = 1.0f;
  engine::Handle<engine::Transform> curGround;
  engine::Handle<engine::Rigidbody> rigid;
  // The first scale tween of the last wobble; the controller pauses it on a new press.
  std::shared_ptr<engine::Tween> duangTween;

  void Awake() override;
  void FixedUpdate() override;
  void Update() override;
  void OnCollisionEnter(const engine::Collision& collision) override;
  void OnCollisionExit(const engine::Collision& collision) override;
  void OnTriggerEnter(engine::Collider* other) override;

  void OnLevelBegin();
  void OnGameStart();
  // Put back on the track after a fall: at rest, in the neutral shape.
  void OnRevive();
  // Positive: taller and thinner; negative: flatter and wider. Each axis clamped to [0.4, 1.6].
  void Shift(float yDelta);
  void Duang();
  void EnterSpecialState();
  void ExitSpecialState();
  void LeftTurn();
  void RightTurn();

  // True from the finish volume on (the finish hop runs once per body).
  bool IsFinishing() const { return finishing_; }

 private:
  engine::Routine RecoverAfterHit();
  void Finish();
  void SetTrail(bool on);

  bool Running() const;

  bool finishing_ = false;
  ForwardRun run_;
  // Physics steps without any touch of a bridge after which the body has left
  // it: stepping from one of its slabs onto the next can miss a step of touch.
  static constexpr int kBridgeLeaveSteps = 5;

  void CountBridgeTouch(engine::GameObject* bridge);
  void LeaveBridge(engine::GameObject* bridge);
  void SettleBridgeLeaves();

  // How many colliders of each bridge the body touches: it has left a bridge
  // only when it touches none of them.
  std::vector<std::pair<engine::Handle<engine::GameObject>, int>> bridgeTouches_;
  // Bridges touched no more, with the steps since: left for good when no
  // touch comes back within kBridgeLeaveSteps.
  std::vector<std::pair<engine::Handle<engine::GameObject>, int>> bridgesLeaving_;
};
