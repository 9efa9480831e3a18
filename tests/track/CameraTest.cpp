/*
 * Checks the camera's two ways of moving: the timed swing from the start pose to the follow pose
 * when a level begins, and the follow step that trails the body during a run. The swing is tested
 * by running whole frames, the follow step by calling LateUpdate directly, so that each call is
 * exactly one step.
 */
#include "TrackFixture.h"

#include "engine/tween/Tweens.h"
#include "game/Const.h"
#include "game/GameController.h"
#include "track/CameraCtrl.h"

using namespace engine;

namespace {

class CameraTest : public TrackTest {
 protected:
  void SetUp() override {
    TrackTest::SetUp();
    gc_ = GameObject::Create("controller")->AddComponent<GameController>();
    body_ = GameObject::Create("body");
    cam_ = GameObject::Create("camera")->AddComponent<CameraCtrl>();
  }
  GameController* gc_ = nullptr;  // Start is never reached: no frame runs before the checks below
  GameObject* body_ = nullptr;
  CameraCtrl* cam_ = nullptr;
};

}  // namespace

TEST_F(CameraTest, LevelBeginSwingsFromTheStartPoseToTheFollowPose) {
  cam_->SetTarget(body_->transform());
  cam_->OnLevelBegin();
  cam_->ExitSpecialState();
  EXPECT_TRUE(Approximately(cam_->transform()->position(), Const::CAMERA_START_POS));
  gc_->hasStart = false;
  Tweens::KillAll();  // the controller's own level begin is not under test
  cam_->SetTarget(body_->transform());
  cam_->OnLevelBegin();
  Engine::Instance().RunFrame(1.0f / 60.0f);
  Vector3 early = cam_->transform()->position();
  EXPECT_LT(Vector3::Distance(early, Const::CAMERA_START_POS), 0.5f);  // started from the start pose
  // With the frame above this makes 51 frames, 0.85 s, by which time the swing must have come to
  // rest on the follow pose.
  for (int i = 0; i < 50; ++i) Engine::Instance().RunFrame(1.0f / 60.0f);
  EXPECT_TRUE(Approximately(cam_->transform()->position(), Const::CAMERA_FOLLOW_PLAYER_POS, 1e-3f));
  EXPECT_TRUE(Approximately(cam_->transform()->rotation(), Quaternion::Euler(Const::CAMERA_FOLLOW_PLAYER_ROT)));
  EXPECT_NEAR(cam_->FollowDistance(), 9.82f, 0.01f);
}

TEST_F(CameraTest, FollowDestinationsAndTheSnap) {
  cam_->SetTarget(body_->transform());
  Tweens::KillAll();
  cam_->ExitSpecialState();  // 7.82, as in a level
  struct Case {
    Vector3 body;
    float yaw;
    Vector3 destination;
  };
  const Case cases[] = {
      {{0, 1, 0}, 0, {1.911f, 3.11f, -7.167f}},
      {{0, -3.5f, 20}, 0, {1.911f, 3.11f, 12.833f}},  // the height stays fixed
      {{0, 1, 0}, -90, {7.167f, 3.11f, 1.911f}},      // after a left turn the offset turns too
  };
  for (const Case& c : cases) {
    // At yaw 0 the offset in x and z is (1.911, -7.167), so a body at z = 20 puts the camera at
    // 12.833; at yaw -90 the offset turns to (7.167, 1.911).
    body_->transform()->SetPositionAndRotation(c.body, Quaternion::Euler(0, c.yaw, 0));
    EXPECT_TRUE(Approximately(cam_->Destination(), c.destination, 2e-3f)) << cam_->Destination();
  }
  gc_->hasStart = true;
  body_->transform()->SetPositionAndRotation(Vector3(0, 1, 0), Quaternion::identity());
  Vector3 dest = cam_->Destination();
  // A gap of 0.005 must close entirely, hence the exact comparison below; the gap of 1 after it
  // only shrinks to 0.8 in one step.
  cam_->transform()->SetPosition(dest + Vector3(0.005f, 0, 0));
  cam_->LateUpdate();
  EXPECT_EQ(cam_->transform()->position(), dest);  // within 0.01: onto it
  cam_->transform()->SetPosition(dest + Vector3(1, 0, 0));
  cam_->LateUpdate();
  EXPECT_TRUE(Approximately(cam_->transform()->position(), dest + Vector3(0.8f, 0, 0)));  // a fifth of the way
  EXPECT_TRUE(Approximately(cam_->transform()->rotation(), Quaternion::Euler(15, -15, 0)));
}
