// Long frames (a phone that stalls for up to the engine's 1/3 s cap) meet the
// track as 60 fps frames do: the body turns at a turn, stops at the finish,
// is stopped by a wall it does not fit and passes one it fits.
#include "WorldFixture.h"

#include "scenes/track/TrackTemplates.h"
#include "track/Substance.h"

#include <algorithm>

using namespace engine;

namespace {

const float kFrameTimes[] = {1.0f / 60.0f, 0.1f, 0.2f, 1.0f / 3.0f};
const char* const kWalls[] = {"TallNarrow", "Slit", "FlatWide", "Crawl", "MidTall", "MidWide"};
// Where the body starts behind the feature, so that long frames meet it at
// different points of their stride.
const float kStarts[] = {0.0f, 0.45f, 1.3f};

float Yaw(const Transform* t) { return t->eulerAngles().y; }

}  // namespace

class SlowFrameTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    track = BuildTrackTemplates();
  }

  // Frames of `dt` until `done` holds or `limit` seconds have passed.
  static bool RunFramesUntil(float dt, const std::function<bool()>& done, float limit) {
    for (float t = 0.0f; t < limit; t += dt) {
      if (done()) return true;
      Frame(dt);
    }
    return done();
  }

  // A running body on the ground at z = `start`, at full speed from the first frame.
  Handle<Player> Runner(float start, bool special) {
    Handle<Player> p = Body(0, Vector3(0.0f, 0.0f, start));
    if (special) {
      Data()->IsSpecialState = true;
      p->EnterSpecialState();
    }
    p->curMoveSpeed = p->maxMoveSpeed;
    gc->canControl = true;
    Run(p.get());
    return p;
  }

  TrackTemplates track;
};

// A left turn at z = 10: the body turns, stays on the corner plaza and lines
// up with the new lane (z = 15.3) as it leaves along -x.
TEST_F(SlowFrameTest, EveryFrameTimeTakesTheTurn) {
  for (bool special : {false, true}) {
    for (float dt : kFrameTimes) {
      for (float start : kStarts) {
        SCOPED_TRACE(testing::Message() << "dt " << dt << " start " << start << (special ? " special" : ""));
        Ground(-5.0f, 10.0f);
        Instantiate(track.turnTemplates.at(0), Vector3(0.0f, 0.0f, 10.0f), Quaternion::identity());
        Handle<Player> p = Runner(start, special);
        float lowest = 0.0f;
        bool turning = false;
        const bool out = RunFramesUntil(
            dt,
            [&] {
              lowest = std::min(lowest, p->transform()->position().y);
              turning = turning || !gc->canControl;
              return turning && gc->canControl;
            },
            6.0f);
        // The closing move across onto the lane.
        RunFramesUntil(
            dt,
            [&] {
              lowest = std::min(lowest, p->transform()->position().y);
              return false;
            },
            0.6f);
        EXPECT_TRUE(out) << "at " << p->transform()->position();
        EXPECT_GT(lowest, -0.2f) << "the body dropped off the plaza";
        EXPECT_NEAR(Yaw(p->transform()), 270.0f, 0.5f);
        EXPECT_NEAR(p->transform()->position().z, 15.3f, 0.01f);
        TearDown();
        SetUp();
      }
    }
  }
}

// The finish piece at z = 10 (its volume at 11.2 to 11.8): the finish hop
// starts in the volume, whatever the frame time, and lands 6 further on.
TEST_F(SlowFrameTest, EveryFrameTimeStopsAtTheFinish) {
  for (bool special : {false, true}) {
    for (float dt : kFrameTimes) {
      for (float start : kStarts) {
        SCOPED_TRACE(testing::Message() << "dt " << dt << " start " << start << (special ? " special" : ""));
        Ground(-5.0f, 10.0f);
        Instantiate(track.finishLineTemplate, Vector3(0.0f, 0.0f, 10.0f), Quaternion::identity());
        Handle<Player> p = Runner(start, special);
        ASSERT_TRUE(RunFramesUntil(
            dt, [&] { return p->IsFinishing(); }, 3.0f))
            << "ran on to " << p->transform()->position();
        RunFramesUntil(
            dt, [] { return false; }, 1.5f);
        EXPECT_FALSE(gc->hasStart);
        // The body's box (1 deep) met the volume when the hop began.
        EXPECT_GT(p->transform()->position().z, 11.2f - 0.5f + 6.0f);
        EXPECT_LT(p->transform()->position().z, 11.8f + 0.5f + 6.0f);
        EXPECT_NEAR(p->transform()->position().y, 0.0f, 0.05f);
        TearDown();
        SetUp();
      }
    }
  }
}

// Each wall at z = 6: a neutral body is stopped by it, the shape it asks for
// passes it cleanly for one energy point; in the special state both break it.
TEST_F(SlowFrameTest, EveryFrameTimeMeetsEachWallAsItShould) {
  for (const char* kind : kWalls) {
    for (int mode = 0; mode < 3; ++mode) {  // neutral, shaped, special
      for (float dt : kFrameTimes) {
        const char* modeName[] = {" neutral", " shaped", " special"};
        SCOPED_TRACE(testing::Message() << kind << modeName[mode] << " dt " << dt);
        Ground();
        GameObject* wall = Wall(kind, 6.0f);
        Structure* s = StructureOf(wall);
        std::vector<Handle<GameObject>> blocks;
        for (GameObject* b : Blocks(wall)) blocks.emplace_back(b);
        Data()->Energy = 0;
        Handle<Player> p = Runner(0.0f, mode == 2);
        if (mode == 1) p->Shift(s->FittingHeight() - 1.0f);
        bool hit = false;
        RunFramesUntil(
            dt,
            [&] {
              hit = hit || !p->canMove;
              return hit || p->transform()->position().z > 9.0f;
            },
            3.0f);
        Frames(2, dt);
        EXPECT_EQ(hit, mode == 0);
        EXPECT_EQ(Data()->Energy, mode == 1 ? 1 : 0);
        if (mode != 2) {
          EXPECT_EQ(s->hasColliderExit, mode == 1);
        }
        if (mode == 2) {
          for (const Handle<GameObject>& b : blocks) EXPECT_FALSE(b && b->CompareTag("Structure")) << "a block stood";
        }
        TearDown();
        SetUp();
      }
    }
  }
}
