/*
 * Checks where elements end up on screen, comparing laid-out rectangles with values worked out by
 * hand. The first tests cover anchors, pivots, canvas scaling, window resizing, writes through
 * either the Transform or the anchored position, and copied hierarchies; the rest cover the layout
 * groups and the content size fitter. Most checks follow a Frame call, which is when layout runs,
 * while a few read straight after a write to show that the two positions stay in step. Screen
 * rectangles have their origin at the lower left, so layouts that fill from the top subtract from
 * the height.
 */
#include "UIFixture.h"

#include "engine/ui/LayoutGroup.h"

#include <cmath>

using namespace engine;

namespace {

struct WindowCase {
  int width, height;
  float match;  // 0: fit the width, 1: the height
};

class RectAtWindowSize : public UITest, public ::testing::WithParamInterface<WindowCase> {};

// Canvas units to pixels worked out by hand from the reference 1080 x 1920.
float ExpectedScale(const WindowCase& c) {
  float w = static_cast<float>(c.width) / 1080.0f, h = static_cast<float>(c.height) / 1920.0f;
  // A weighted geometric mean of the two ratios. For 1920 x 1080 they are about 1.778 and 0.5625:
  // a match of 0.5 gives exactly 1, and a match of 1 gives 0.5625.
  return std::pow(w, 1.0f - c.match) * std::pow(h, c.match);
}

TEST_P(RectAtWindowSize, AnchorsAndPivotsGiveScreenRects) {
  const WindowCase c = GetParam();
  // The canvas already exists at this point, so the new size and match value reach it with the
  // Frame call below.
  Screen::width = c.width;
  Screen::height = c.height;
  scaler->SetMatchWidthOrHeight(c.match);
  float W = static_cast<float>(c.width), H = static_cast<float>(c.height), s = ExpectedScale(c);

  RectTransform* centred = Box("centred", nullptr, {0, 0}, {200, 100});
  // Anchor and pivot are both the upper right corner, so the position is the gap to that corner.
  // The right edge is at W - 20s and the left one at W - 120s.
  RectTransform* corner = Element("corner", nullptr, {1, 1}, {1, 1}, {1, 1}, {-20, -30}, {100, 50});
  RectTransform* band = Element("band", nullptr, {0, 0}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  // The offsets run from each anchor to the matching corner of the rect, which makes them margins
  // on a stretched element. At 1080 x 1920 the band spans x 10 to 1070 and y 20 to 940.
  band->SetOffsetMin({10, 20});
  band->SetOffsetMax({-10, -20});
  RectTransform* inner = Element("inner", band, {0, 0}, {0, 0}, {0, 0}, {10, 10}, {50, 50});
  Frame();

  EXPECT_NEAR(canvas->scaleFactor(), s, 1e-4f);
  ExpectRectNear(centred->screenRect(), Rect(W / 2 - 100 * s, H / 2 - 50 * s, 200 * s, 100 * s));
  ExpectRectNear(corner->screenRect(), Rect(W - 120 * s, H - 80 * s, 100 * s, 50 * s));
  ExpectRectNear(band->screenRect(), Rect::MinMaxRect(10 * s, 20 * s, W - 10 * s, H / 2 - 20 * s));
  ExpectRectNear(inner->screenRect(), Rect(20 * s, 30 * s, 50 * s, 50 * s));
  // The rect in its own space: the pivot is the origin.
  ExpectRectNear(corner->rect(), Rect(-100, -50, 100, 50));
  // World position is the pivot in screen pixels.
  Vector3 p = corner->transform()->position();
  EXPECT_NEAR(p.x, W - 20 * s, 0.01f);
  EXPECT_NEAR(p.y, H - 30 * s, 0.01f);
  // The centre of the rect, not its pivot: the inner box starts at (20, 30) and is 50 wide, which
  // gives (45, 55) before scaling.
  Vector2 centre = EventSystem::ScreenPositionOf(inner);
  EXPECT_NEAR(centre.x, 45 * s, 0.01f);
  EXPECT_NEAR(centre.y, 55 * s, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Windows, RectAtWindowSize,
                         ::testing::Values(WindowCase{1080, 1920, 0}, WindowCase{540, 960, 0},
                                           WindowCase{1440, 2560, 0}, WindowCase{1920, 1080, 0.5f},
                                           WindowCase{1920, 1080, 1}));

TEST_F(UITest, WindowResizeRelaysOutWithoutAnyOtherChange) {
  RectTransform* corner = Element("corner", nullptr, {1, 0}, {1, 0}, {1, 0}, {0, 0}, {100, 100});
  Frame();
  EXPECT_NEAR(corner->transform()->position().x, 1080, 0.01f);
  Screen::width = 540;
  Screen::height = 960;
  Frame();
  EXPECT_NEAR(corner->transform()->position().x, 540, 0.01f);
  // Width and height are both halved, so the scale is 0.5 whatever the match value, and 100 units
  // become 50 pixels.
  EXPECT_NEAR(corner->screenRect().width, 50, 0.01f);
}

TEST_F(UITest, TransformWritesMoveTheElementAndAnchoredPositionWritesTheTransform) {
  RectTransform* parent = Element("parent", nullptr, {0, 0}, {0, 0}, {0, 0}, {100, 200}, {400, 400});
  RectTransform* rt = Element("child", parent, {1, 1}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {10, 10});
  Frame();
  // Set and read in the same frame: the Transform follows at once.
  rt->SetAnchoredPosition({-50, -60});
  EXPECT_NEAR(rt->transform()->position().x, 100 + 400 - 50, 0.01f);
  EXPECT_NEAR(rt->transform()->position().y, 200 + 400 - 60, 0.01f);
  // Game code (or a tween) moving the Transform: the element goes along.
  rt->transform()->SetPosition(Vector3(150, 250, 0));
  // The child's anchor is the parent's upper right corner at (500, 600), so a world position of
  // (150, 250) is (-350, -350) from it.
  EXPECT_TRUE(Approximately(rt->anchoredPosition(), Vector2(-350, -350)));
  Frame();
  EXPECT_NEAR(rt->transform()->position().x, 150, 0.01f);
  ExpectRectNear(rt->screenRect(), Rect(145, 245, 10, 10));
  // A later layout change keeps the moved place relative to the anchors.
  parent->SetSizeDelta({500, 500});
  Frame();
  // The corner has moved from x 500 to x 600, and -350 from there is 250.
  EXPECT_NEAR(rt->transform()->position().x, 250, 0.01f);
}

TEST_F(UITest, CopiesKeepTheirPlaceAndTheirOwnReferences) {
  RectTransform* panel = Element("panel", nullptr, {0, 0}, {0, 0}, {0, 0}, {100, 100}, {300, 300});
  int clicks = 0;
  Button* b = MakeButton("button", panel, {0, 0}, {100, 100}, &clicks);
  b->SetTargetGraphic(b->GetComponent<Image>());
  Frame();
  GameObject* copy = Instantiate(panel->gameObject(), canvasRect->transform());
  auto* copyRect = copy->GetComponent<RectTransform>();
  // Moves the copy clear of the original, which spans x 100 to 400, so that each later tap can
  // reach only one of the two buttons.
  copyRect->SetAnchoredPosition({600, 100});
  Frame();
  Button* cb = copy->transform()->Find("button")->GetComponent<Button>();
  ASSERT_NE(cb, nullptr);
  EXPECT_EQ(cb->targetGraphic(), cb->GetComponent<Image>()) << "references inside the copy point into it";
  ExpectRectNear(cb->GetComponent<RectTransform>()->screenRect(), Rect(700, 200, 100, 100));
  // Listeners belong to the original's owner.
  Tap(cb->GetComponent<RectTransform>());
  EXPECT_EQ(clicks, 0);
  Tap(b->GetComponent<RectTransform>());
  EXPECT_EQ(clicks, 1);
}

// ---- layout groups ----

TEST_F(UITest, HorizontalGroupPlacesChildrenWithPaddingSpacingAndAlignment) {
  RectTransform* row = Element("row", nullptr, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {1000, 200});
  auto* g = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
  // The order is left, right, top, bottom, as the sums below show: 1000 - 10 - 20 = 970 across and
  // 200 - 30 - 40 = 130 down.
  g->SetPadding({10, 20, 30, 40});
  g->SetSpacing(5);
  g->SetChildAlignment(TextAnchor::MiddleCenter);
  RectTransform* a = Box("a", row, {0, 0}, {100, 50});
  RectTransform* b = Box("b", row, {0, 0}, {200, 80});
  RectTransform* hidden = Box("hidden", row, {0, 0}, {300, 80});
  hidden->gameObject()->SetActive(false);
  RectTransform* ignored = Box("ignored", row, {0, 0}, {300, 80});
  ignored->gameObject()->AddComponent<LayoutElement>()->SetIgnoreLayout(true);
  Frame();
  // Inner width 970 holds 305; the row is centred in it, each child centred
  // in the inner height 130 that starts 30 below the top.
  float left = 10 + (970 - 305) / 2.0f;
  ExpectRectNear(a->screenRect(), Rect(left, 40 + (130 - 50) / 2.0f, 100, 50));
  ExpectRectNear(b->screenRect(), Rect(left + 105, 40 + (130 - 80) / 2.0f, 200, 80));
  ExpectRectNear(ignored->screenRect(), Rect(500 - 150, 100 - 40, 300, 80));  // left where it was

  // Showing the hidden child makes room for it.
  hidden->gameObject()->SetActive(true);
  Frame();
  // The hidden child adds its 300 and a second gap, so 305 becomes 610. The row starts at x 190
  // and the shown child at 190 + 100 + 5 + 200 + 5 = 500.
  float left2 = 10 + (970 - 610) / 2.0f;
  EXPECT_NEAR(a->screenRect().x, left2, 0.01f);
  EXPECT_NEAR(hidden->screenRect().x, left2 + 310, 0.01f);
}

TEST_F(UITest, ControlledSizesShareTheSpaceByFlexibleWeight) {
  RectTransform* column = Element("column", nullptr, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {300, 1000});
  auto* g = column->gameObject()->AddComponent<VerticalLayoutGroup>();
  g->SetChildControlWidth(true);
  g->SetChildControlHeight(true);
  g->SetChildForceExpandWidth(true);
  g->SetSpacing(10);
  struct Row {
    float preferred, flexible;
  };
  const Row rows[] = {{100, 0}, {100, 1}, {200, 3}};
  std::vector<RectTransform*> kids;
  for (const Row& r : rows) {
    // The size of 1 x 1 is only a placeholder: the group controls both directions and overwrites
    // it.
    RectTransform* k = Box("k", column, {0, 0}, {1, 1});
    auto* le = k->gameObject()->AddComponent<LayoutElement>();
    le->SetPreferredHeight(r.preferred);
    le->SetFlexibleHeight(r.flexible);
    kids.push_back(k);
  }
  Frame();
  // 1000 - 400 preferred - 20 spacing = 580 extra, shared 1 : 3.
  float heights[] = {100, 100 + 145, 200 + 435};
  float top = 1000;
  for (size_t i = 0; i < kids.size(); ++i) {
    ExpectRectNear(kids[i]->screenRect(), Rect(0, top - heights[i], 300, heights[i]));
    top -= heights[i] + 10;
  }
  // A changed layout element moves only what follows from it.
  kids[0]->GetComponent<LayoutElement>()->SetPreferredHeight(50);
  Frame();
  EXPECT_NEAR(kids[0]->screenRect().height, 50, 0.01f);
  // The 50 units given up raise the extra space to 630, and a quarter of that is 157.5, which is
  // 12.5 more than before.
  EXPECT_NEAR(kids[1]->screenRect().height, 100 + 145 + 12.5f, 0.01f);
}

TEST_F(UITest, GridFillsRowsFromTheUpperLeft) {
  RectTransform* grid = Element("grid", nullptr, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {700, 700});
  auto* g = grid->gameObject()->AddComponent<GridLayoutGroup>();
  g->SetCellSize({200, 100});
  g->SetSpacing({10, 20});
  g->SetPadding({5, 5, 5, 5});
  g->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount, 3);
  std::vector<RectTransform*> cells;
  for (int i = 0; i < 5; ++i) cells.push_back(Box("cell", grid, {0, 0}, {10, 10}));
  Frame();
  for (int i = 0; i < 5; ++i) {
    // One column step is 200 + 10 and one row step 100 + 20. Cell 4 is in column 1 of row 1, so
    // its x is 215, its top 575 and its lower edge 475.
    float x = 5 + static_cast<float>(i % 3) * 210;
    float top = 700 - 5 - static_cast<float>(i / 3) * 120;
    ExpectRectNear(cells[static_cast<size_t>(i)]->screenRect(), Rect(x, top - 100, 200, 100));
  }
}

TEST_F(UITest, ContentSizeFitterFollowsItsGroup) {
  RectTransform* content = Element("content", nullptr, {0, 1}, {0, 1}, {0, 1}, {0, 0}, {0, 0});
  auto* g = content->gameObject()->AddComponent<HorizontalLayoutGroup>();
  g->SetSpacing(10);
  content->gameObject()->AddComponent<ContentSizeFitter>()->SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
  for (int i = 0; i < 3; ++i) Box("page", content, {0, 0}, {300, 300});
  Frame();
  EXPECT_NEAR(content->rect().width, 3 * 300 + 2 * 10, 0.01f);
  // A child added after the first layout must widen the content by its own 300 and one more gap,
  // from 920 to 1230.
  Box("page", content, {0, 0}, {300, 300});
  Frame();
  EXPECT_NEAR(content->rect().width, 4 * 300 + 3 * 10, 0.01f);
}

}  // namespace
