// What the follow camera shows of the body behind a wall it has passed, in
// real levels played by the built-in player: the line from the camera to the
// body's centre and to its top must not stay blocked by a passed wall's
// visible blocks for more than a few frames, until the camera has passed it.
#include "tests/support/GameSceneTest.h"

#include "app/autoplay/Autoplayer.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "world/Player.h"
#include "world/PlayerCtrl.h"
#include "world/Structure.h"

#include <algorithm>
#include <cmath>
#include <map>

using namespace engine;

namespace {

// Frames a passed wall may hide the whole body: a glance, not a moment.
constexpr int kMostHiddenFrames = 3;

// Whether the segment from `from` to `to` passes through the block (a unit
// box scaled and placed by its transform).
bool SegmentCrossesBlock(const Vector3& from, const Vector3& to, const Transform* block) {
  const Vector3 a = block->InverseTransformPoint(from), b = block->InverseTransformPoint(to);
  const Vector3 d = b - a;
  float near = 0.0f, far = 1.0f;
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(d[i]) < 1e-7f) {
      if (a[i] < -0.5f || a[i] > 0.5f) return false;
      continue;
    }
    float t0 = (-0.5f - a[i]) / d[i], t1 = (0.5f - a[i]) / d[i];
    if (t0 > t1) std::swap(t0, t1);
    near = std::max(near, t0);
    far = std::min(far, t1);
    if (near > far) return false;
  }
  return true;
}

// A block the player sees: standing, drawn, and not faded out of the way.
bool Opaque(const GameObject* block) {
  if (block->destroyRequested() || !block->activeInHierarchy()) return false;
  const auto* r = block->GetComponent<Renderer>();
  if (r == nullptr || !r->enabled() || !r->sharedMaterial()) return false;
  return r->sharedMaterial()->alpha() > 0.5f;
}

// Along the wall's own forward axis, from its origin.
float Along(const Structure* wall, const Vector3& p) { return wall->transform()->InverseTransformPoint(p).z; }

}  // namespace

class PassedWallViewTest : public GameSceneTest {};

TEST_F(PassedWallViewTest, APassedWallNeverHidesTheBodyForMoreThanAFewFrames) {
  int passes = 0, hidingWalls = 0, worstFrames = 0;
  for (int level = 1; level <= 10; ++level) {
    SCOPED_TRACE(testing::Message() << "level " << level);
    Random::InitState(7u + static_cast<uint32_t>(level));
    StartScene(level);
    autoplay::Autoplayer player(app::AutoplayMode::Best, 7u);
    player.Start();
    std::map<Structure*, int> hiddenRun, worstRun;
    for (int frame = 0; frame < 60 * 90; ++frame) {
      Frames(1);
      Player* body = gc->playerCtrl->curPlayer.get();
      if (body == nullptr || body->IsFinishing()) break;
      if (!gc->hasStart) continue;
      const Camera* camera = Camera::main();
      ASSERT_NE(camera, nullptr);
      const Vector3 eye = camera->transform()->position();
      const Transform* bt = body->transform();
      const Vector3 centre = bt->TransformPoint(Vector3(0.0f, 0.5f, 0.0f));
      const Vector3 top = bt->TransformPoint(Vector3(0.0f, 0.98f, 0.0f));
      for (Structure* wall : gc->gameObject()->GetComponentsInChildren<Structure>()) {
        // Passed: the body's back is beyond the wall; the camera not yet.
        if (Along(wall, bt->position()) < 0.5f + 0.3f || Along(wall, eye) > 0.0f) continue;
        bool centreHidden = false, topHidden = false;
        for (int i = 0; i < wall->transform()->childCount(); ++i) {
          const Transform* block = wall->transform()->GetChild(i);
          if (!Opaque(block->gameObject())) continue;
          centreHidden = centreHidden || SegmentCrossesBlock(eye, centre, block);
          topHidden = topHidden || SegmentCrossesBlock(eye, top, block);
        }
        int& run = hiddenRun[wall];
        run = centreHidden && topHidden ? run + 1 : 0;
        worstRun[wall] = std::max(worstRun[wall], run);
      }
    }
    player.Stop();
    for (Structure* wall : gc->gameObject()->GetComponentsInChildren<Structure>()) {
      if (wall->hasColliderExit) ++passes;
      if (worstRun[wall] > 0) ++hidingWalls;
      worstFrames = std::max(worstFrames, worstRun[wall]);
    }
    TearDown();
    SetUp();
  }
  RecordProperty("walls_passed", passes);
  RecordProperty("walls_hiding_the_body", hidingWalls);
  EXPECT_GT(passes, 30);
  EXPECT_LE(worstFrames, kMostHiddenFrames) << hidingWalls << " of " << passes << " passed walls hid the body";
}
