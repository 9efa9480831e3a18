/*
 * Checks what the UI hands to the renderer: which pieces of a graphic, where, in what colour, and
 * when the list is built again. A test puts boxes on the fixture's canvas, changes them, runs a
 * frame and reads the canvas's draw records through RecordsOf(). Other tests look at single pixels
 * of the sprite texture, or at the errors for bad names. The sprites and the render device are
 * shared by the whole process, so the test pictures must be registered early and a switched device
 * put back.
 */
#include "UIFixture.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Sprites.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UITweens.h"

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace engine;

namespace {

// The pictures these tests draw with, registered before the first sprite is
// asked for in this process (whichever test runs first):
//   "test-corner"  red in its upper left quarter only, which shows which way
//                  up and round it lands
//   "test-panel"   a white square with a 40-pixel 9-slice border
void RegisterTestPictures() {
  // The static's initialiser runs on the first call and never again, so each test can call this
  // freely. Registering again once the texture is drawn would log an error.
  static const bool registered = [] {
    // A negative shade is inside the picture, a positive one outside, with y pointing up. Max(p.x,
    // -p.y) is negative only where x is below 0 and y above 0: (-10, 20) gives -10, inside, and
    // (10, 20) gives 10, outside.
    Sprites::Register("test-corner", [](Vector2 p) { return SpriteShade{Mathf::Max(p.x, -p.y), Color(1, 0, 0)}; });
    Sprites::Register(
        "test-panel",
        [](Vector2) {
          return SpriteShade{-1.0f, Color::white()};
        },
        40.0f);
    return true;
  }();
  (void)registered;
}

// Picks one graphic's records as copies, in drawing order. A graphic may have none (an empty bar),
// one, or nine (a sliced image), and the copies outlive a later rebuild of the list.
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
  // Out-of-range values are pulled to 1 and 0, and 0.999 must stay as it is rather than be rounded
  // to full.
  for (Case c : {Case{0.375f, 0.375f}, Case{1.5f, 1.0f}, Case{-0.2f, 0.0f}, Case{0.999f, 0.999f}}) {
    img->SetFillAmount(c.set);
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
  // The drawn alpha is the image's own 0.5 times each group above it: 0.5 * 0.4 * 0.5 = 0.1. When
  // the inner group ignores its parents the outer 0.5 drops out, leaving 0.4 * 0.5 = 0.2.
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
  // The last case above set alpha to 0.3 * 0.5 = 0.15, and that is what the list still holds.
  EXPECT_NEAR(v.back().color.a, 0.15f, 1e-4f);
}

TEST_F(UITest, DrawListIsRebuiltOnlyWhenSomethingChanged) {
  std::vector<Image*> images;
  for (int i = 0; i < 20; ++i) {
    images.push_back(Box("img", nullptr, {static_cast<float>(i), 0}, {10, 10})->gameObject()->AddComponent<Image>());
  }
  // Two frames let the new canvas settle, so that the builds counted from here come from changes
  // alone.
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
  // Each change goes to an image of its own, so the checks after the loop can look at the results
  // separately. The loop demands one build in the frame after a change and none in the next.
  std::vector<Change> changes = {
      {"colour", [&] { images[3]->SetColor(Color::red()); }},
      {"size",
       [&] {
         images[4]->rectTransform()->SetSizeDelta({20, 20});
       }},
      {"transform scale", [&] { images[5]->transform()->SetLocalScale(Vector3(2, 2, 1)); }},
      {"transform position", [&] { images[6]->transform()->SetPosition(Vector3(10, 10, 0)); }},
      {"hidden", [&] { images[7]->gameObject()->SetActive(false); }},
      {"sibling order", [&] { images[8]->transform()->SetAsFirstSibling(); }},
  };
  for (const Change& c : changes) {
    uint64_t n = UISystem::drawBuilds();
    c.apply();
    Frame();
    EXPECT_EQ(UISystem::drawBuilds(), n + 1) << c.what;
    Frame();
    EXPECT_EQ(UISystem::drawBuilds(), n + 1) << c.what << " settles";
  }
  EXPECT_EQ(RenderSystem::ui().itemCount(), 19);
  auto recoloured = RecordsOf(canvas, images[3]);
  ASSERT_EQ(recoloured.size(), 1u);
  EXPECT_EQ(recoloured[0].color, Color::red()) << "a changed graphic is drawn anew, the others from their last pieces";
  auto moved = RecordsOf(canvas, images[6]);
  ASSERT_EQ(moved.size(), 1u);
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
  // Copied, because the records it came from are replaced by the frames below. at() throws if the
  // leaf was not drawn, which fails the test instead of reading past the end.
  Rect start = RecordsOf(canvas, leaf).at(0).rect;
  // Twice before a redraw, then once after it: each move reaches the leaf.
  parent->SetAnchoredPosition({30, 0});
  parent->SetAnchoredPosition({40, 0});
  Frame();
  ExpectRectNear(RecordsOf(canvas, leaf).at(0).rect,
                 Rect(start.x + 40 * canvas->scaleFactor(), start.y, start.width, start.height));
  // Now one move at each level with a redraw between: the parent's offset goes back to 0 and the
  // middle's 20 remains. Positions are in canvas units, so the scale factor turns them into screen
  // pixels.
  middle->SetAnchoredPosition({0, 20});
  Frame();
  parent->SetAnchoredPosition({0, 0});
  Frame();
  ExpectRectNear(RecordsOf(canvas, leaf).at(0).rect,
                 Rect(start.x, start.y + 20 * canvas->scaleFactor(), start.width, start.height));
}

TEST_F(UITest, TweensDriveUIValues) {
  auto* img = Box("bar", nullptr, {0, 0}, {500, 50})->gameObject()->AddComponent<Image>();
  img->SetType(Image::Type::Filled);
  img->SetFillAmount(0);
  UITweens::FillAmount(img, 1.0f, 0.5f)->SetEase(Ease::Linear);
  UITweens::Fade(img, 0.0f, 0.5f)->SetEase(Ease::Linear);
  for (int i = 0; i < 15; ++i) Frame();  // 0.25 s
  // Half of the 0.5 s has run, so both values are halfway. The tolerance is smaller than one
  // frame's step of about 0.033.
  EXPECT_NEAR(img->fillAmount(), 0.5f, 0.02f);
  EXPECT_NEAR(img->alpha(), 0.5f, 0.02f);
  Object::Destroy(img->gameObject());
  Frame();
  Frame();  // the tweens die quietly with their target
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(UITest, ImagesWithoutSpritesAreFlatAndPreserveAspectKeepsTheSpriteShape) {
  RegisterTestPictures();
  auto* flat = Box("flat", nullptr, {0, 0}, {100, 100})->gameObject()->AddComponent<Image>();
  auto* icon = Box("icon", nullptr, {0, 0}, {400, 200})->gameObject()->AddComponent<Image>();
  icon->SetSprite(Sprites::Get("test-corner"));
  icon->SetPreserveAspect(true);
  auto* panel = Box("panel", nullptr, {0, 0}, {300, 100})->gameObject()->AddComponent<Image>();
  panel->SetSprite(Sprites::Get("test-panel"));
  panel->SetType(Image::Type::Sliced);
  Frame();
  EXPECT_EQ(RecordsOf(canvas, flat).size(), 1u);
  auto rec = RecordsOf(canvas, icon);
  ASSERT_EQ(rec.size(), 1u);
  // The sprite is square, so in a box of 400 by 200 it shrinks to 200 by 200 and stays centred on
  // (540, 960).
  ExpectRectNear(rec[0].rect, Rect(540 - 100, 960 - 100, 200, 200));
  // Nine pieces: the corners keep the sprite's 40-pixel border, the middle stretches.
  auto pieces = RecordsOf(canvas, panel);
  ASSERT_EQ(pieces.size(), 9u);
  // The panel covers 390 to 690 by 910 to 1010. Piece 0 is the corner with the lowest x and y,
  // piece 4 the middle, 300 - 80 = 220 wide and 100 - 80 = 20 high, and piece 8 the opposite
  // corner.
  ExpectRectNear(pieces[0].rect, Rect(390, 910, 40, 40));
  ExpectRectNear(pieces[4].rect, Rect(430, 950, 220, 20));
  ExpectRectNear(pieces[8].rect, Rect(650, 970, 40, 40));
}

TEST_F(UITest, RegisteredPicturesShareOneTextureAndLandInTheirRectangles) {
  RegisterTestPictures();
  const std::vector<std::string> names = Sprites::Names();
  ASSERT_FALSE(names.empty());
  EXPECT_EQ(names.front(), "white") << "the engine's own square comes first";
  for (const char* name : {"test-corner", "test-panel"}) {
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
  }
  std::set<std::pair<float, float>> corners;
  for (const std::string& name : names) {
    auto s = Sprites::Get(name);
    ASSERT_NE(s, nullptr) << name;
    EXPECT_EQ(s->name, name);
    EXPECT_EQ(s->texture, Sprites::atlas()) << name;
    EXPECT_GT(s->rect.width, 0) << name;
    EXPECT_GE(s->rect.x, 0) << name;
    EXPECT_GE(s->rect.y, 0) << name;
    EXPECT_LE(s->rect.xMax(), static_cast<float>(s->texture->width())) << name;
    EXPECT_LE(s->rect.yMax(), static_cast<float>(s->texture->height())) << name;
    EXPECT_TRUE(corners.insert({s->rect.x, s->rect.y}).second) << name << " shares a cell";
  }
  EXPECT_TRUE(Sprites::Get("test-panel")->hasBorder());
  EXPECT_FALSE(Sprites::Get("test-corner")->hasBorder());
  EXPECT_EQ(Sprites::Get("test-panel")->border, Vector4(40, 40, 40, 40));

  // The painter's upper left quarter, and only it, is red and opaque where
  // the sprite's rectangle says (rows count up from the texture's bottom).
  auto corner = Sprites::Get("test-corner");
  // Takes fractions of the sprite's rectangle; width - 1 keeps a fraction of 1 on the last pixel
  // instead of one past it.
  auto at = [&](float fx, float fy) {
    return corner->texture->GetPixel(static_cast<int>(corner->rect.x + fx * (corner->rect.width - 1)),
                                     static_cast<int>(corner->rect.y + fy * (corner->rect.height - 1)));
  };
  struct Probe {
    float fx, fy;
    bool opaque;
  };
  // Two probes lie in the painted quarter and four in the others, all kept off the 0.5 borders
  // between them.
  for (Probe p : {Probe{0.1f, 0.9f, true}, Probe{0.4f, 0.6f, true}, Probe{0.9f, 0.9f, false}, Probe{0.1f, 0.1f, false},
                  Probe{0.9f, 0.1f, false}, Probe{0.6f, 0.4f, false}}) {
    const Color32 c = at(p.fx, p.fy);
    if (p.opaque) {
      EXPECT_EQ(c.a, 255) << p.fx << "," << p.fy;
      EXPECT_EQ(c.r, 255) << p.fx << "," << p.fy;
      EXPECT_EQ(c.g, 0) << p.fx << "," << p.fy;
    } else {
      EXPECT_EQ(c.a, 0) << p.fx << "," << p.fy;
    }
  }
  auto white = Sprites::Get("white");
  // The top left pixel: yMax() is one past the last row. It must be fully opaque, so the square is
  // solid right into its corner.
  EXPECT_EQ(white->texture->GetPixel(static_cast<int>(white->rect.x), static_cast<int>(white->rect.yMax()) - 1),
            Color32(255, 255, 255, 255));
}

TEST_F(UITest, UnknownLateAndTwiceRegisteredPicturesAreErrors) {
  RegisterTestPictures();
  Log::StartCapture();
  EXPECT_EQ(Sprites::Get("no such"), nullptr);
  EXPECT_EQ(Sprites::Get("no such"), nullptr);
  int errors = 0;
  for (const std::string& line : Log::Captured()) errors += line.find("no sprite named 'no such'") != std::string::npos;
  EXPECT_EQ(errors, 1) << "one error per unknown name";

  // The texture is drawn by now: a picture registered after it, or a taken
  // name, must not change what was handed out.
  const auto atlas = Sprites::atlas();
  const Rect cornerRect = Sprites::Get("test-corner")->rect;
  const size_t count = Sprites::Names().size();
  Sprites::Register("test-late", [](Vector2) { return SpriteShade{-1.0f, Color::white()}; });
  Sprites::Register("test-corner", [](Vector2) { return SpriteShade{-1.0f, Color::white()}; });
  EXPECT_TRUE(Logged("sprite 'test-late' registered after"));
  EXPECT_TRUE(Logged("sprite 'test-corner' registered after"));
  EXPECT_EQ(Sprites::Get("test-late"), nullptr);
  EXPECT_EQ(Sprites::Names().size(), count);
  EXPECT_EQ(Sprites::atlas(), atlas);
  EXPECT_EQ(Sprites::Get("test-corner")->rect, cornerRect);
  // 20 pixels right of and above the centre is the upper right quarter, clear in the first
  // picture. The second painter fills everything, so alpha would be 255 here had it been taken.
  EXPECT_EQ(Sprites::Get("test-corner")
                ->texture
                ->GetPixel(static_cast<int>(cornerRect.center().x) + 20, static_cast<int>(cornerRect.center().y) + 20)
                .a,
            0)
      << "the first painter's picture stays";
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
  ExpectRectNear(rec[0].rect, Rect(240, 910, 600, 100));
  float w = text->preferredWidth();
  EXPECT_GT(w, 100.0f);
  // No frame runs before the next check, so the width has to be measured anew when asked for, not
  // taken from the last layout.
  text->SetText("Level 7777");
  EXPECT_GT(text->preferredWidth(), w);
}

}  // namespace

namespace {

// A device that draws nothing gets no draw list, while taps still find their
// buttons where they are; the first frame drawn again shows everything.
TEST_F(UITest, NothingIsBuiltForADeviceThatDrawsNothing) {
  int clicks = 0;
  Button* button = MakeButton("button", nullptr, {0, 0}, {300, 120}, &clicks);
  struct BackToDrawing {
    ~BackToDrawing() { RenderDevice::UseNull(); }
  } restore;
  // Switched after restore is declared, so its destructor puts the default null device back on any
  // way out and later tests get a draw list again.
  RenderDevice::UseNull(RenderDevice::NullScene::VisibilityOnly);
  Frame();
  EXPECT_TRUE(UISystem::drawList().empty());

  button->transform()->SetLocalPosition({200, 300, 0});  // moved while nothing is drawn
  Frame();
  Tap(button->GetComponent<RectTransform>());
  EXPECT_EQ(clicks, 1);

  RenderDevice::UseNull();
  Frame();
  EXPECT_FALSE(UISystem::drawList().empty());
  // The image's piece must be there although nothing about the button changed since the last
  // undrawn frame.
  EXPECT_EQ(RecordsOf(canvas, button->GetComponent<Image>()).size(), 1u);
}

}  // namespace
