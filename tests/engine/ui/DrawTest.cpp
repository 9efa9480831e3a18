/*
 * Checks what the UI hands to the renderer. Tests build boxes on the fixture's canvas, change a
 * property, run a frame, and then read the canvas's draw records, picked out per graphic by
 * RecordsOf. Records are made during the frame, so a change has to be followed by Frame before it
 * shows. Other tests count how often the draw list is built, probe pixels of the built-in sprites,
 * and switch the render device to see that nothing is built when nothing is drawn.
 */
#include "UIFixture.h"

#include "engine/core/Time.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Sprites.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UITweens.h"

#include <vector>

using namespace engine;

namespace {

// Returns copies in draw order, so a result can still be compared after a later frame. A graphic
// may have no record, as an empty bar has, or several, as a sliced image has.
std::vector<UIDrawRecord> RecordsOf(const Canvas* canvas, const Graphic* g) {
  std::vector<UIDrawRecord> out;
  for (const UIDrawRecord& r : canvas->drawRecords()) {
    if (r.graphic == g) out.push_back(r);
  }
  return out;
}

TEST_F(UITest, FillAmountIsClampedAndDrawn) {
  auto* img = Box("bar", nullptr, {0, 0}, {500, 50})->gameObject()->AddComponent<Image>();
  img->SetType(Image::Type::Filled);
  img->SetFillMethod(FillMethod::Horizontal);
  struct Case {
    float set, want;
  };
  for (Case c : {Case{0.375f, 0.375f}, Case{1.5f, 1.0f}, Case{-0.2f, 0.0f}, Case{0.999f, 0.999f}}) {
    img->SetFillAmount(c.set);
    // Read before the frame, so the clamping is the setter's work and not the drawing's. 0.999
    // must stay as it is and not snap to full.
    EXPECT_FLOAT_EQ(img->fillAmount(), c.want);
    Frame();
    auto rec = RecordsOf(canvas, img);
    if (c.want == 0.0f) {
      EXPECT_TRUE(rec.empty()) << "nothing of an empty bar is drawn";
    } else {
      ASSERT_EQ(rec.size(), 1u);
      EXPECT_FLOAT_EQ(rec[0].fillAmount, c.want);
    }
  }
}

TEST_F(UITest, CanvasGroupAlphaMultipliesDownTheTree) {
  RectTransform* outer = Box("outer", nullptr, {0, 0}, {800, 800});
  auto* outerGroup = outer->gameObject()->AddComponent<CanvasGroup>();
  RectTransform* inner = Box("inner", outer, {0, 0}, {400, 400});
  auto* innerGroup = inner->gameObject()->AddComponent<CanvasGroup>();
  auto* img = Box("img", inner, {0, 0}, {100, 100})->gameObject()->AddComponent<Image>();
  img->SetColor(Color(0.2f, 0.4f, 0.6f, 0.5f));
  struct Case {
    float outer, inner;
    bool ignoreParents;
    float alpha;
  };
  // The image's own alpha of 0.5 is multiplied by each group above it: 0.5 * 0.4 * 0.5 = 0.1. When
  // the inner group ignores its parents the outer factor drops out, leaving 0.5 * 0.4 = 0.2. Red,
  // green and blue are untouched.
  for (Case c : {Case{1, 1, false, 0.5f}, Case{0.5f, 0.4f, false, 0.1f}, Case{0.5f, 0.4f, true, 0.2f},
                 Case{0.3f, 1, false, 0.15f}}) {
    outerGroup->SetAlpha(c.outer);
    innerGroup->SetAlpha(c.inner);
    innerGroup->SetIgnoreParentGroups(c.ignoreParents);
    Frame();
    auto rec = RecordsOf(canvas, img);
    ASSERT_EQ(rec.size(), 1u);
    EXPECT_TRUE(Approximately(rec[0].color, Color(0.2f, 0.4f, 0.6f, c.alpha))) << rec[0].color;
  }
  // The renderer's list carries the same colour.
  const auto& v = RenderSystem::ui().vertices();
  ASSERT_FALSE(v.empty());
  // The vertices are those of the last case: 0.5 * 0.3 * 1.
  EXPECT_NEAR(v.back().color.a, 0.15f, 1e-4f);
}

TEST_F(UITest, DrawListIsRebuiltOnlyWhenSomethingChanged) {
  std::vector<Image*> images;
  for (int i = 0; i < 20; ++i) {
    images.push_back(Box("img", nullptr, {static_cast<float>(i), 0}, {10, 10})->gameObject()->AddComponent<Image>());
  }
  // These frames let the new images settle, so the count taken next starts from an idle canvas.
  Frame();
  Frame();
  uint64_t before = UISystem::drawBuilds();
  int items = RenderSystem::ui().itemCount();
  EXPECT_EQ(items, 20);
  Frame();
  Frame();
  EXPECT_EQ(UISystem::drawBuilds(), before) << "an idle canvas is not redrawn";
  EXPECT_EQ(RenderSystem::ui().itemCount(), items) << "and the renderer keeps the last list";

  struct Change {
    const char* what;
    std::function<void()> apply;
  };
  // Each entry reaches the canvas by another route: the graphic, its rect, its transform, its
  // active state or the order of siblings. A route that failed to mark the canvas as changed would
  // leave the old picture standing.
  std::vector<Change> changes = {
      {"colour", [&] { images[3]->SetColor(Color::red()); }},
      {"size", [&] { images[4]->rectTransform()->SetSizeDelta({20, 20}); }},
      {"transform scale", [&] { images[5]->transform()->SetLocalScale(Vector3(2, 2, 1)); }},
      {"transform position", [&] { images[6]->transform()->SetPosition(Vector3(10, 10, 0)); }},
      {"hidden", [&] { images[7]->gameObject()->SetActive(false); }},
      {"sibling order", [&] { images[8]->transform()->SetAsFirstSibling(); }},
  };
  for (const Change& c : changes) {
    // Taken afresh for each change: one build must follow it, and the frame after that must add
    // none.
    uint64_t n = UISystem::drawBuilds();
    c.apply();
    Frame();
    EXPECT_EQ(UISystem::drawBuilds(), n + 1) << c.what;
    Frame();
    EXPECT_EQ(UISystem::drawBuilds(), n + 1) << c.what << " settles";
  }
  // One less than the 20 images, for the hidden one.
  EXPECT_EQ(RenderSystem::ui().itemCount(), 19);
  auto recoloured = RecordsOf(canvas, images[3]);
  ASSERT_EQ(recoloured.size(), 1u);
  EXPECT_EQ(recoloured[0].color, Color::red()) << "a changed graphic is drawn anew, the others from their last pieces";
  auto moved = RecordsOf(canvas, images[6]);
  ASSERT_EQ(moved.size(), 1u);
  // The position is the centre of the 10 by 10 box, so its corner is at 5, 5.
  ExpectRectNear(moved[0].rect, Rect(5, 5, 10, 10));
  auto scaled = RecordsOf(canvas, images[5]);
  ASSERT_EQ(scaled.size(), 1u);
  EXPECT_NEAR(scaled[0].rect.width, 20, 1e-3f);
  EXPECT_EQ(canvas->drawRecords().front().graphic, images[8]) << "first sibling drawn first";
}

TEST_F(UITest, MovingAParentRedrawsItsChildrenWhereTheyNowAre) {
  RectTransform* parent = Box("parent", nullptr, {0, 0}, {100, 100});
  RectTransform* middle = Box("middle", parent, {0, 0}, {50, 50});
  Image* leaf = Box("leaf", middle, {0, 0}, {10, 10})->gameObject()->AddComponent<Image>();
  Frame();
  Rect start = RecordsOf(canvas, leaf).at(0).rect;
  // Twice before a redraw, then once after it: each move reaches the leaf.
  parent->SetAnchoredPosition({30, 0});
  // Replaces the 30 set just before, so the leaf ends up 40 from its start and not 70.
  parent->SetAnchoredPosition({40, 0});
  Frame();
  // Anchored positions are in canvas units while records are in scaled ones, hence the scale
  // factor.
  ExpectRectNear(RecordsOf(canvas, leaf).at(0).rect, Rect(start.x + 40 * canvas->scaleFactor(), start.y, start.width, start.height));
  middle->SetAnchoredPosition({0, 20});
  Frame();
  // Undoes only the parent's move. The leaf goes back along x and keeps the 20 it gets from the
  // middle box, which shows that both levels still reach it.
  parent->SetAnchoredPosition({0, 0});
  Frame();
  ExpectRectNear(RecordsOf(canvas, leaf).at(0).rect, Rect(start.x, start.y + 20 * canvas->scaleFactor(), start.width, start.height));
}

TEST_F(UITest, TweensDriveUIValues) {
  auto* img = Box("bar", nullptr, {0, 0}, {500, 50})->gameObject()->AddComponent<Image>();
  img->SetType(Image::Type::Filled);
  img->SetFillAmount(0);
  UITweens::FillAmount(img, 1.0f, 0.5f)->SetEase(Ease::Linear);
  UITweens::Fade(img, 0.0f, 0.5f)->SetEase(Ease::Linear);
  // Half of the 0.5 s tweens, so the fill is on its way up and the alpha on its way down through
  // 0.5.
  for (int i = 0; i < 15; ++i) Frame();  // 0.25 s
  EXPECT_NEAR(img->fillAmount(), 0.5f, 0.02f);
  EXPECT_NEAR(img->alpha(), 0.5f, 0.02f);
  // Destroyed while both tweens are still running.
  Object::Destroy(img->gameObject());
  Frame();
  Frame();  // the tweens die quietly with their target
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(UITest, ImagesWithoutSpritesAreFlatAndPreserveAspectKeepsTheSpriteShape) {
  auto* flat = Box("flat", nullptr, {0, 0}, {100, 100})->gameObject()->AddComponent<Image>();
  auto* icon = Box("icon", nullptr, {0, 0}, {400, 200})->gameObject()->AddComponent<Image>();
  // Being square, this sprite cannot fill the 400 by 200 box without being stretched.
  icon->SetSprite(Sprites::Get("coin"));
  icon->SetPreserveAspect(true);
  auto* panel = Box("panel", nullptr, {0, 0}, {300, 100})->gameObject()->AddComponent<Image>();
  panel->SetSprite(Sprites::Get("rounded"));
  panel->SetType(Image::Type::Sliced);
  Frame();
  EXPECT_EQ(RecordsOf(canvas, flat).size(), 1u);
  auto rec = RecordsOf(canvas, icon);
  ASSERT_EQ(rec.size(), 1u);
  // The shorter side decides: 200 by 200, centred in the box on the canvas centre at 540, 960.
  ExpectRectNear(rec[0].rect, Rect(540 - 100, 960 - 100, 200, 200));
  // Nine pieces: the corners keep the sprite's 40-pixel border, the middle stretches.
  auto pieces = RecordsOf(canvas, panel);
  ASSERT_EQ(pieces.size(), 9u);
  // The 300 by 100 panel starts at 540 - 150 = 390 and 960 - 50 = 910. Taking 40 off both ends
  // leaves a middle of 220 by 20, and the far corner starts at 390 + 260 = 650 and 910 + 60 = 970.
  ExpectRectNear(pieces[0].rect, Rect(390, 910, 40, 40));
  ExpectRectNear(pieces[4].rect, Rect(430, 950, 220, 20));
  ExpectRectNear(pieces[8].rect, Rect(650, 970, 40, 40));
}

TEST_F(UITest, ProceduralSpritesShareOneTextureAndHaveTheirShapes) {
  for (const std::string& name : Sprites::Names()) {
    auto s = Sprites::Get(name);
    ASSERT_NE(s, nullptr) << name;
    // A shared texture means that a change of sprite needs no change of texture.
    EXPECT_EQ(s->texture, Sprites::atlas()) << name;
    EXPECT_GT(s->rect.width, 0) << name;
  }
  // Takes a point as fractions of the sprite's own rect and finds its pixel in the shared texture.
  // The size less one keeps a fraction of 1 on the last pixel of the sprite instead of the first
  // one of its neighbour.
  auto alphaAt = [](const std::shared_ptr<Sprite>& s, float fx, float fy) {
    int x = static_cast<int>(s->rect.x + fx * (s->rect.width - 1));
    int y = static_cast<int>(s->rect.y + fy * (s->rect.height - 1));
    return s->texture->GetPixel(x, y).a;
  };
  struct Probe {
    const char* name;
    float fx, fy;
    bool opaque;
  };
  for (Probe p : {Probe{"circle", 0.5f, 0.5f, true}, Probe{"circle", 0.02f, 0.02f, false},
                  Probe{"ring", 0.5f, 0.5f, false}, Probe{"ring", 0.5f, 0.95f, true},
                  Probe{"rounded", 0.5f, 0.05f, true}, Probe{"rounded", 0.0f, 0.0f, false},
                  Probe{"star", 0.5f, 0.5f, true}, Probe{"star", 0.05f, 0.95f, false},
                  Probe{"arrow", 0.9f, 0.5f, true}, Probe{"arrow", 0.9f, 0.9f, false},
                  Probe{"white", 0.0f, 1.0f, true}}) {
    // The limits of 200 and 50 leave room for soft edges while still telling solid from clear.
    uint8_t a = alphaAt(Sprites::Get(p.name), p.fx, p.fy);
    if (p.opaque) EXPECT_GT(a, 200) << p.name << " at " << p.fx << "," << p.fy;
    else EXPECT_LT(a, 50) << p.name << " at " << p.fx << "," << p.fy;
  }
  EXPECT_TRUE(Sprites::Get("rounded")->hasBorder());
  // An unknown name gives null, so callers have to check a name they are not sure of.
  EXPECT_EQ(Sprites::Get("no such"), nullptr);
  EXPECT_GT(Sprites::Get("coin")->texture->GetPixel(static_cast<int>(Sprites::Get("coin")->rect.center().x),
                                                    static_cast<int>(Sprites::Get("coin")->rect.center().y)).r,
            200) << "the coin is gold, not white";
}

// The drag hint's hand: a finger pointing up from a fist, white inside a dark
// outline, so that it reads as a hand even over the white slide it moves on.
TEST_F(UITest, TheHandIsAnOutlinedPointingFinger) {
  auto hand = Sprites::Get("hand");
  ASSERT_NE(hand, nullptr);
  auto at = [&](float fx, float fy) {
    return hand->texture->GetPixel(static_cast<int>(hand->rect.x + fx * (hand->rect.width - 1)),
                                   static_cast<int>(hand->rect.y + fy * (hand->rect.height - 1)));
  };
  struct Probe {
    const char* what;
    float fx, fy;
    int alphaAtLeast, alphaAtMost;
    int redAtLeast, redAtMost;
  };
  // Alpha tells the hand from the empty space around it, and red tells the white fill from the
  // dark outline, since both are opaque. Beside the finger the pixel is clear, so its red may be
  // anything.
  for (Probe p : {Probe{"the fingertip", 0.47f, 0.88f, 200, 255, 200, 255},
                  Probe{"beside the finger", 0.2f, 0.88f, 0, 40, 0, 255},
                  Probe{"the fist", 0.52f, 0.3f, 200, 255, 200, 255},
                  Probe{"the fist's outline", 0.52f, 0.125f, 200, 255, 0, 120}}) {
    const Color32 c = at(p.fx, p.fy);
    EXPECT_GE(c.a, p.alphaAtLeast) << p.what;
    EXPECT_LE(c.a, p.alphaAtMost) << p.what;
    EXPECT_GE(c.r, p.redAtLeast) << p.what;
    EXPECT_LE(c.r, p.redAtMost) << p.what;
  }
}

TEST_F(UITest, TextGoesToTheListAndSizesItsLayout) {
  RectTransform* rt = Box("label", nullptr, {0, 0}, {600, 100});
  auto* text = rt->gameObject()->AddComponent<Text>();
  text->SetText("Level 7");
  text->SetFontSize(60);
  Frame();
  auto rec = RecordsOf(canvas, text);
  ASSERT_EQ(rec.size(), 1u);
  EXPECT_TRUE(rec[0].text);
  // The record covers the whole 600 by 100 box, not just the letters: 540 - 300 = 240 and 960 - 50
  // = 910.
  ExpectRectNear(rec[0].rect, Rect(240, 910, 600, 100));
  float w = text->preferredWidth();
  EXPECT_GT(w, 100.0f);
  text->SetText("Level 7777");
  // No frame runs in between: the preferred width follows the new text as soon as it is asked for,
  // whatever the size of the box.
  EXPECT_GT(text->preferredWidth(), w);
}

}  // namespace

namespace {

// A device that draws nothing gets no draw list, while taps still find their
// buttons where they are; the first frame drawn again shows everything.
TEST_F(UITest, NothingIsBuiltForADeviceThatDrawsNothing) {
  int clicks = 0;
  Button* button = MakeButton("button", nullptr, {0, 0}, {300, 120}, &clicks);
  // The device is shared by the whole program, so it is put back by a destructor, which also runs
  // when the test is left early. It has to be set up before the device is switched.
  struct BackToDrawing {
    ~BackToDrawing() { RenderDevice::UseNull(); }
  } restore;
  RenderDevice::UseNull(RenderDevice::NullScene::VisibilityOnly);
  Frame();
  EXPECT_TRUE(UISystem::drawList().empty());

  // Without a draw list to go by, the tap has to find the button from its current transform, so a
  // position remembered from the last drawing would miss.
  button->transform()->SetLocalPosition({200, 300, 0});  // moved while nothing is drawn
  Frame();
  Tap(button->GetComponent<RectTransform>());
  EXPECT_EQ(clicks, 1);

  RenderDevice::UseNull();
  // Nothing in the UI changes between the switch and this frame, so the change of device alone
  // must bring the list back.
  Frame();
  EXPECT_FALSE(UISystem::drawList().empty());
  EXPECT_EQ(RecordsOf(canvas, button->GetComponent<Image>()).size(), 1u);
}

}  // namespace
