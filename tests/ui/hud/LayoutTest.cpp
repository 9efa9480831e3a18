// Every window shape, from a small phone to a desktop monitor: the screens'
// buttons all lie on the screen, whole, and clear of the banner.
#include "HudFixture.h"

#include "engine/platform/DesktopShell.h"
#include "engine/ui/Mask.h"
#include "sdk/ads/AdOverlay.h"
#include "ui/screens/SkinPanel.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace engine;

namespace {

bool Inside(const Rect& inner, const Rect& outer) {
  constexpr float kSlack = 0.5f;
  return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack && inner.xMax() <= outer.xMax() + kSlack &&
         inner.yMax() <= outer.yMax() + kSlack;
}

// The share of `a` that `b` covers.
float Covered(const Rect& a, const Rect& b) {
  const float w = std::min(a.xMax(), b.xMax()) - std::max(a.x, b.x);
  const float h = std::min(a.yMax(), b.yMax()) - std::max(a.y, b.y);
  if (w <= 0.0f || h <= 0.0f || a.width <= 0.0f || a.height <= 0.0f) return 0.0f;
  return w * h / (a.width * a.height);
}

class LayoutTest : public HudTest {
 protected:
  void TearDown() override {
    DesktopShell::SetDrawableSize(1080, 1920);
    HudTest::TearDown();
  }

  // Every button on screen now: whole on the screen (or, in a scrolled view,
  // whole in the view when it is shown there at all) and not under a banner
  // (a tap area as large as the screen's lower half may reach under it).
  void CheckButtons(const std::string& screen) const {
    SCOPED_TRACE(screen);
    const Rect whole(0.0f, 0.0f, static_cast<float>(Screen::width), static_cast<float>(Screen::height));
    const auto banners = sdk::AdOverlay::Current().banners;
    int seen = 0;
    for (Button* b : canvas->GetComponentsInChildren<Button>(false)) {
      if (!b->gameObject()->activeInHierarchy() || !b->IsInteractable()) continue;
      const Rect r = b->GetComponent<RectTransform>()->screenRect();
      Rect area = whole;
      if (auto* mask = b->GetComponentInParent<RectMask2D>()) {
        area = mask->GetComponent<RectTransform>()->screenRect();
        const Vector2 c = r.center();
        if (c.x < area.x || c.x > area.xMax()) continue;  // on a page scrolled away
      }
      ++seen;
      EXPECT_TRUE(Inside(r, area)) << b->name() << " at " << r.x << "," << r.y << " " << r.width << "x" << r.height
                                   << " beyond " << area.width << "x" << area.height;
      for (const auto& banner : banners) EXPECT_LT(Covered(r, banner.rect), 0.1f) << b->name() << " under the banner";
    }
    EXPECT_GT(seen, 0);
  }
};

TEST_F(LayoutTest, EveryButtonIsWholeOnScreenAndClearOfTheBannerInEveryWindowShape) {
  const int windows[][2] = {{360, 640}, {540, 960}, {960, 540}, {800, 600}, {1280, 1024}, {1920, 1080}};
  for (const auto& w : windows) {
    SCOPED_TRACE(std::to_string(w[0]) + "x" + std::to_string(w[1]));
    DesktopShell::SetDrawableSize(w[0], w[1]);
    StartScene(3, 5000);
    LoadAllAds();
    Frames(2);
    ASSERT_FALSE(sdk::AdOverlay::Current().banners.empty()) << "the banner is up on the start screen";
    CheckButtons("start screen");
    Tap(PanelComponent<StartPanel>("StartPanel")->btn_Customize.get());
    Run(1.0f);
    ASSERT_TRUE(Panel("SkinPanel")->activeInHierarchy());
    CheckButtons("skin shop");
    TearDown();
    SetUp();
  }
}

}  // namespace
