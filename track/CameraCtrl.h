#pragma once
// The follow camera: swings from its start pose to a pose behind each new
// body, chases a point behind the body at a fixed height while the run is
// live, backs off in the special state and shakes on a wall hit.
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/math/Vector3.h"

class CameraCtrl : public engine::Component {
 public:
  engine::Handle<engine::Transform> target;

  void SetTarget(engine::Transform* newTarget);
  void OnLevelBegin();
  void EnterSpecialState() { followDis += 2.0f; }
  void ExitSpecialState() { followDis -= 2.0f; }
  void OnCollideStructure();
  void LateUpdate() override;

  // Where the follow heads this frame (tests and the autoplayer read it).
  engine::Vector3 Destination() const;
  float FollowDistance() const { return followDis; }

 private:
  engine::Vector3 followDir;
  float followDis = 0.0f;
};
