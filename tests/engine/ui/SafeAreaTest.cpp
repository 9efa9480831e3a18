// The canvas on a phone's shape: the Expand match keeps the reference in
// sight on any aspect, a canvas that keeps to the safe area holds its
// elements inside the insets, and a ScreenFill takes a backdrop back out to
// the screen's edges, following the insets when they change.
#include "UIFixture.h"

#include "engine/ui/ScreenFill.h"

using namespace engine;

namespace {

class SafeAreaTest : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    scaler->SetScreenMatchMode(CanvasScaler::ScreenMatchMode::Expand);
  }
  void TearDown() override {
    Screen::safeInsets = ScreenInsets{};
    UITest::TearDown();
  }
  static void SetScreen(int w, int h, ScreenInsets insets = {}) {
    Screen::width = w;
    Screen::height = h;
    Screen::safeInsets = insets;
  }
};

TEST_F(SafeAreaTest, ExpandKeepsTheWholeReferenceOnEveryAspect) {
  struct Case {
    int w, h;
    float scale;
  } cases[] = {{540, 960, 0.5f}, {412, 915, 412.0f / 1080.0f}, {768, 1024, 1024.0f / 1920.0f}, {1080, 2520, 1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    SetScreen(c.w, c.h);
    Frame();
    EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-5f);
    EXPECT_GE(canvas->size().x, 1080.0f - 0.01f);
    EXPECT_GE(canvas->size().y, 1920.0f - 0.01f);
  }
}

TEST_F(SafeAreaTest, TheRootKeepsToTheSafeAreaAndABackdropReachesTheEdges) {
  canvas->SetKeepsToSafeArea(true);
  RectTransform* corner = Element("corner", nullptr, {0, 1}, {0, 1}, {0, 1}, {0, 0}, {100, 100});
  RectTransform* veil = Element("veil", nullptr, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  veil->gameObject()->AddComponent<ScreenFill>();
  RectTransform* band = Element("band", nullptr, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 200});
  band->gameObject()->AddComponent<ScreenFill>();

  SetScreen(412, 915);
  Frame();
  const float s = 412.0f / 1080.0f;
  ExpectRectNear(corner->screenRect(), Rect(0, 915 - 100 * s, 100 * s, 100 * s));
  ExpectRectNear(veil->screenRect(), Rect(0, 0, 412, 915));

  // A notch and a home indicator come with the same screen size.
  SetScreen(412, 915, {48, 0, 34, 0});
  Frame();
  const float t = std::min(412.0f / 1080.0f, (915.0f - 82.0f) / 1920.0f);
  EXPECT_NEAR(canvas->scaleFactor(), t, 1e-5f);
  ExpectRectNear(corner->screenRect(), Rect(0, 915 - 48 - 100 * t, 100 * t, 100 * t));
  ExpectRectNear(veil->screenRect(), Rect(0, 0, 412, 915));
  ExpectRectNear(band->screenRect(), Rect::MinMaxRect(0, 915 - 48 - 200 * t, 412, 915));

  // Gone again: the backdrops do not keep growing.
  SetScreen(412, 915);
  Frame();
  ExpectRectNear(veil->screenRect(), Rect(0, 0, 412, 915));
  ExpectRectNear(band->screenRect(), Rect::MinMaxRect(0, 915 - 200 * s, 412, 915));
}

TEST_F(SafeAreaTest, ACanvasThatFillsTheScreenIgnoresTheInsets) {
  RectTransform* corner = Element("corner", nullptr, {0, 1}, {0, 1}, {0, 1}, {0, 0}, {100, 100});
  SetScreen(412, 915, {48, 0, 34, 0});
  Frame();
  const float s = 412.0f / 1080.0f;
  ExpectRectNear(corner->screenRect(), Rect(0, 915 - 100 * s, 100 * s, 100 * s));
}

}  // namespace
