#pragma once
// The small character that runs ahead of the body; caught by running into it.
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "world/ForwardRun.h"

namespace engine {
class Collider;
}

class ChaseItem : public engine::Component {
 public:
  // A character that ran off the end of the track is removed below this height.
  static constexpr float kFallLine = -2.0f;
  // The root rides this high above the character's feet: its start and
  // landing points are that far above the track.
  static constexpr float kFootOffset = 1.0f;

  int id = 0;  // 1-based position of its template in ChaseItemManager::chaseItems
  bool canMove = false;
  float turnTime = 1.5f;
  engine::Handle<engine::Transform> curGround;
  float curMoveSpeed = 0.0f;
  float maxMoveSpeed = 8.0f;

  void FixedUpdate() override;
  void Update() override;
  void OnTriggerEnter(engine::Collider* other) override;

  void OnLevelBegin();
  void OnGameStart();
  void LeftTurn();
  void RightTurn();

 private:
  void FollowGround();

  void Bob();

  bool hopping_ = false;  // the start hop owns the pose
  float fallSpeed_ = 0.0f;
  float runTime_ = 0.0f;
  ForwardRun run_;
};
