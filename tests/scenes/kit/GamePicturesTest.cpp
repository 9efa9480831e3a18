// The game's pictures in the engine's sprite texture: each registered, and
// each with its shape and colours.
#include "tests/support/EngineTest.h"

#include "engine/ui/Sprites.h"
#include "scenes/kit/GamePictures.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace engine;

namespace {

class GamePicturesTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    uikit::RegisterGamePictures();
  }

  // The picture's pixel at a fraction of its rectangle, y up.
  static Color32 At(const std::shared_ptr<Sprite>& s, float fx, float fy) {
    // One is taken off the width and height so that a fraction of 1 lands on the rectangle's last
    // pixel and not on whatever lies beside it in the shared texture. The cast drops the fraction:
    // in a picture 64 wide that starts at x 0, 0.5 gives 31.5 and so reads pixel 31.
    return s->texture->GetPixel(static_cast<int>(s->rect.x + fx * (s->rect.width - 1)),
                                static_cast<int>(s->rect.y + fy * (s->rect.height - 1)));
  }
};

TEST_F(GamePicturesTest, EveryPictureIsInTheOneSharedTexture) {
  // Taken after SetUp has registered the pictures once, so that the list can be compared with the
  // one after the second call below.
  const std::vector<std::string> names = Sprites::Names();
  for (const char* name : {"rounded", "circle", "ring", "tick", "lock", "coin", "diamond", "arrow", "play", "hand",
                           "triangle", "rhombus", "star"}) {
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
    auto s = Sprites::Get(name);
    // This has to stop the test, as the next line reads through the pointer.
    ASSERT_NE(s, nullptr) << name;
    EXPECT_EQ(s->texture, Sprites::atlas()) << name;
  }
  uikit::RegisterGamePictures();
  EXPECT_EQ(Sprites::Names(), names) << "a second call registers nothing";
  EXPECT_TRUE(Sprites::Get("rounded")->hasBorder()) << "panels and buttons are 9-sliced";
}

TEST_F(GamePicturesTest, ShapesAreWhereTheirNamesSay) {
  struct Probe {
    const char* name;
    float fx, fy;
    bool opaque;
  };
  // The points come in pairs that tell a shape from its look-alikes. The centre is filled in the
  // circle but open in the ring. The arrow is filled at 0.9 across only at mid-height, so it has
  // to narrow towards the right.
  for (Probe p :
       {Probe{"circle", 0.5f, 0.5f, true}, Probe{"circle", 0.02f, 0.02f, false}, Probe{"ring", 0.5f, 0.5f, false},
        Probe{"ring", 0.5f, 0.95f, true}, Probe{"rounded", 0.5f, 0.05f, true}, Probe{"rounded", 0.0f, 0.0f, false},
        Probe{"star", 0.5f, 0.5f, true}, Probe{"star", 0.05f, 0.95f, false}, Probe{"arrow", 0.9f, 0.5f, true},
        Probe{"arrow", 0.9f, 0.9f, false}, Probe{"triangle", 0.5f, 0.85f, true}, Probe{"triangle", 0.1f, 0.85f, false},
        Probe{"play", 0.75f, 0.5f, true}, Probe{"play", 0.75f, 0.9f, false}}) {
    // Alpha alone decides. A value from 50 to 200 fails either way, so a new probe has to keep
    // clear of soft edges.
    uint8_t a = At(Sprites::Get(p.name), p.fx, p.fy).a;
    if (p.opaque) EXPECT_GT(a, 200) << p.name << " at " << p.fx << "," << p.fy;
    else EXPECT_LT(a, 50) << p.name << " at " << p.fx << "," << p.fy;
  }
}

TEST_F(GamePicturesTest, CoinIsGoldAndDiamondIsBlue) {
  const Color32 coin = At(Sprites::Get("coin"), 0.5f, 0.5f);
  EXPECT_GT(coin.r, 200) << "the coin is gold, not white";
  EXPECT_LT(coin.b, 100) << "the coin is gold, not white";
  const Color32 gem = At(Sprites::Get("diamond"), 0.5f, 0.4f);
  EXPECT_GT(gem.a, 200);
  EXPECT_GT(gem.b, 200) << "the diamond is blue";
  EXPECT_LT(gem.r, 120) << "the diamond is blue";
}

// The drag hint's hand: a finger pointing up from a fist, white inside a dark
// outline, so that it reads as a hand even over the white slide it moves on.
TEST_F(GamePicturesTest, TheHandIsAnOutlinedPointingFinger) {
  auto hand = Sprites::Get("hand");
  ASSERT_NE(hand, nullptr);
  struct Probe {
    const char* what;
    float fx, fy;
    int alphaAtLeast, alphaAtMost;
    int redAtLeast, redAtMost;
  };
  // Beside the finger any red will do, since a nearly clear pixel shows no colour. The last two
  // probes share a column: at 0.3 up the red must be at least 200, at 0.125 up at most 120, which
  // is the step from the white fill to the dark outline.
  for (Probe p :
       {Probe{"the fingertip", 0.47f, 0.88f, 200, 255, 200, 255},
        Probe{"beside the finger", 0.2f, 0.88f, 0, 40, 0, 255}, Probe{"the fist", 0.52f, 0.3f, 200, 255, 200, 255},
        Probe{"the fist's outline", 0.52f, 0.125f, 200, 255, 0, 120}}) {
    const Color32 c = At(hand, p.fx, p.fy);
    EXPECT_GE(c.a, p.alphaAtLeast) << p.what;
    EXPECT_LE(c.a, p.alphaAtMost) << p.what;
    EXPECT_GE(c.r, p.redAtLeast) << p.what;
    EXPECT_LE(c.r, p.redAtMost) << p.what;
  }
}

}  // namespace
