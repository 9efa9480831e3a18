/*
 * Checks how pointer input finds its way to buttons, handlers and scroll views. A test builds
 * elements, runs a frame to settle them, injects pointer events and runs another frame, in which
 * the events are handed out; the results are click counts, recorded event names or content
 * positions. The cases with overlapping buttons separate two things: whether an image is hit at
 * all, and whether the button that was hit may react. ScrollTest adds a view with three pages that
 * a drag moves sideways.
 */
#include "UIFixture.h"

#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ScrollRect.h"

#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Two buttons on top of each other; `top` is the later sibling.
struct TapCase {
  const char* name;
  std::function<void(Button* bottom, Button* top)> setup;
  int bottomClicks, topClicks;
};

class TapDispatch : public UITest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(TapDispatch, TheTopmostUsableTargetGetsTheClick) {
  int bottomClicks = 0, topClicks = 0;
  Button* bottom = MakeButton("bottom", nullptr, {0, 0}, {400, 400}, &bottomClicks);
  Button* top = MakeButton("top", nullptr, {0, 0}, {200, 200}, &topClicks);
  GetParam().setup(bottom, top);
  Frame();
  Input::InjectTap({540, 960});
  Frame();
  EXPECT_EQ(bottomClicks, GetParam().bottomClicks);
  EXPECT_EQ(topClicks, GetParam().topClicks);
}

// A button that is disabled or not interactable still has its image in the way, so the tap is
// swallowed and both counts stay 0. Taking the image out of the hit test (hidden, image disabled,
// no raycast target, or a group that does not block) lets the lower button have it. Case names
// become test names, so they must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, TapDispatch,
    ::testing::Values(
        TapCase{"TopWins", [](Button*, Button*) {}, 0, 1},
        TapCase{"SiblingOrderDecides", [](Button*, Button* t) { t->transform()->SetAsFirstSibling(); }, 1, 0},
        TapCase{"SwitchedOffButtonTakesNothing", [](Button*, Button* t) { t->SetEnabled(false); }, 0, 0},
        TapCase{"NotInteractable", [](Button*, Button* t) { t->SetInteractable(false); }, 0, 0},
        TapCase{"HiddenButtonLetsTheOneBelowHaveIt", [](Button*, Button* t) { t->gameObject()->SetActive(false); }, 1,
                0},
        TapCase{"GroupNotBlockingLetsTapsThrough",
                [](Button*, Button* t) { t->gameObject()->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false); }, 1,
                0},
        TapCase{"GroupNotInteractable",
                [](Button*, Button* t) { t->gameObject()->AddComponent<CanvasGroup>()->SetInteractable(false); }, 0, 0},
        TapCase{"NoRaycastTargetLetsTapsThrough",
                [](Button*, Button* t) { t->GetComponent<Image>()->SetRaycastTarget(false); }, 1, 0},
        TapCase{"DisabledImageIsNotHit", [](Button*, Button* t) { t->GetComponent<Image>()->SetEnabled(false); }, 1,
                0}),
    [](const ::testing::TestParamInfo<TapCase>& info) { return std::string(info.param.name); });

TEST_F(UITest, MovingOffBeforeReleaseCancelsTheClick) {
  int a = 0, b = 0;
  Button* left = MakeButton("left", nullptr, {-300, 0}, {200, 200}, &a);
  Button* right = MakeButton("right", nullptr, {300, 0}, {200, 200}, &b);
  Frame();
  Vector2 pa = EventSystem::ScreenPositionOf(left->GetComponent<RectTransform>());
  Vector2 pb = EventSystem::ScreenPositionOf(right->GetComponent<RectTransform>());
  Input::InjectPointerDown(pa);
  Frame();
  EXPECT_TRUE(left->isPressed());
  Input::InjectPointerMove(pb);
  Frame();
  EXPECT_FALSE(left->isPressed()) << "the pressed look goes when the pointer leaves";
  // The release is over the right button, which never got the press, so neither of them may click.
  Input::InjectPointerUp(pb);
  Frame();
  EXPECT_EQ(a + b, 0);
  // Press and release in one frame: still one click, as a quick finger gives.
  Input::InjectTap(pa);
  Frame();
  EXPECT_EQ(a, 1);
}

TEST_F(UITest, PressedAndDisabledLooksTintTheImageButKeepItsColour) {
  int clicks = 0;
  Button* b = MakeButton("b", nullptr, {0, 0}, {200, 200}, &clicks);
  auto* img = b->GetComponent<Image>();
  img->SetColor(Color(1, 0, 0, 1));
  Frame();
  Input::InjectPointerDown({540, 960});
  Frame();
  EXPECT_EQ(img->tint(), b->colors().pressedColor);
  Input::InjectPointerUp({540, 960});
  Frame();
  EXPECT_EQ(img->tint(), b->colors().normalColor);
  b->gameObject()->AddComponent<CanvasGroup>()->SetInteractable(false);
  Frame();
  EXPECT_EQ(img->tint(), b->colors().disabledColor);
  // The looks are held in the tint, apart from the colour the caller set; the two are multiplied
  // when drawn, so the colour must read back as plain red.
  EXPECT_EQ(img->color(), Color(1, 0, 0, 1));
  const auto& records = canvas->drawRecords();
  ASSERT_FALSE(records.empty());
  EXPECT_TRUE(Approximately(records.back().color, Color(1, 0, 0, 1) * b->colors().disabledColor));
}

// Game code and the UI see the same tap in the same frame, whoever injected it.
class TapWatcher : public Component {
 public:
  std::vector<long>* frames = nullptr;
  void Update() override {
    if (Input::GetMouseButtonDown(0)) frames->push_back(Time::frameCount);
  }
};

class AutoTapper : public Component {
 public:
  Vector2 at;
  int tapsLeft = 1;
  void Update() override {
    // Counts down on each Update, so with the default of 1 there is a single tap and later frames
    // find the count used up.
    if (tapsLeft-- > 0) Input::InjectTap(at);
  }
};

TEST_F(UITest, InjectedTapsTakeTheShellsPath) {
  std::vector<long> downFrames, clickFrames;
  int clicks = 0;
  Button* b = MakeButton("b", nullptr, {0, 0}, {200, 200}, &clicks);
  b->onClick.Add([&] { clickFrames.push_back(Time::frameCount); });
  GameObject::Create("watcher")->AddComponent<TapWatcher>()->frames = &downFrames;
  Frame();
  // An autoplayer tapping from its Update: the tap lands in the next frame,
  // exactly as a shell's event pumped before that frame would.
  auto* tapper = GameObject::Create("tapper")->AddComponent<AutoTapper>();
  tapper->at = EventSystem::ScreenPositionOf(b->GetComponent<RectTransform>());
  Frame();  // tapper's Start and Update run; nothing seen yet
  EXPECT_TRUE(clickFrames.empty());
  Frame();
  ASSERT_EQ(clickFrames.size(), 1u);
  ASSERT_EQ(downFrames.size(), 1u);
  EXPECT_EQ(clickFrames[0], downFrames[0]) << "click and pressed state belong to one frame";
  EXPECT_TRUE(EventSystem::IsPointerOverUI());
  Input::InjectPointerMove({5, 5});
  Frame();
  EXPECT_FALSE(EventSystem::IsPointerOverUI());
}

// ---- handlers ----

class Journal : public Component,
                public IPointerDownHandler,
                public IPointerUpHandler,
                public IBeginDragHandler,
                public IDragHandler,
                public IEndDragHandler {
 public:
  std::vector<std::string>* out = nullptr;
  void OnPointerDown(const PointerEventData& e) override { Note("down", e); }
  void OnPointerUp(const PointerEventData& e) override { Note("up", e); }
  void OnBeginDrag(const PointerEventData& e) override { Note("begin", e); }
  void OnDrag(const PointerEventData& e) override { Note("drag", e); }
  void OnEndDrag(const PointerEventData& e) override { Note("end", e); }

 private:
  void Note(const char* what, const PointerEventData& e) {
    out->push_back(std::string(what) + "@" + std::to_string(static_cast<int>(e.position.x)));
  }
};

TEST_F(UITest, EventsBubbleToTheNearestHandlerAboveTheHitImage) {
  std::vector<std::string> j;
  RectTransform* panel = Box("panel", nullptr, {0, 0}, {600, 600});
  // The journal sits on the panel, which is given no image to be hit by; events reach it through
  // the picture.
  panel->gameObject()->AddComponent<Journal>()->out = &j;
  RectTransform* picture = Box("picture", panel, {0, 0}, {100, 100});
  picture->gameObject()->AddComponent<Image>();
  Frame();
  // All five events are queued for one frame and handed out in order. 5 pixels of travel start no
  // drag; at 60 the begin comes with a drag at the same place. From 600 on the pointer is off the
  // picture, which ends at 590, yet the panel goes on getting events until the release.
  Input::InjectPointerDown({540, 960});
  Input::InjectPointerMove({545, 960});  // under the drag threshold
  Input::InjectPointerMove({600, 960});
  Input::InjectPointerMove({700, 960});
  Input::InjectPointerUp({700, 960});
  Frame();
  std::vector<std::string> want = {"down@540", "begin@600", "drag@600", "drag@700", "up@700", "end@700"};
  EXPECT_EQ(j, want);
  // A disabled handler passes nothing on and takes nothing.
  j.clear();
  panel->GetComponent<Journal>()->SetEnabled(false);
  Input::InjectTap({540, 960});
  Frame();
  EXPECT_TRUE(j.empty());
}

// ---- scroll view ----

class ScrollTest : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    view = Element("view", nullptr, {0, 0}, {0, 0}, {0, 0}, {40, 460}, {1000, 1000});
    // Gives drags something to hit where the pages are empty.
    view->gameObject()->AddComponent<Image>();
    view->gameObject()->AddComponent<RectMask2D>();
    scroll = view->gameObject()->AddComponent<ScrollRect>();
    scroll->vertical = false;
    // Without inertia the content stays where a drag leaves it, so positions can be compared after
    // a fixed number of frames.
    scroll->inertia = false;
    // Room for three pages of 1000 side by side. The vertical anchors tie the content's height to
    // the view's, so the size adds 0 to it.
    content = Element("content", view, {0, 0}, {0, 1}, {0, 1}, {0, 0}, {3000, 0});
    scroll->SetContent(content);
    for (int i = 0; i < 3; ++i) {
      pages[i] = Element("page", content, {0, 0}, {0, 1}, {0, 0}, {1000.0f * static_cast<float>(i), 0}, {1000, 0});
    }
    Frame();
  }
  RectTransform* view = nullptr;
  RectTransform* content = nullptr;
  RectTransform* pages[3] = {};
  ScrollRect* scroll = nullptr;
};

TEST_F(ScrollTest, NormalisedPositionMatchesContentPosition) {
  struct Case {
    float normalised, contentX;
  };
  // The content is 3000 wide in a view of 1000, which leaves 2000 to scroll: 0.25 means an offset
  // of -500. At 0.5 page 1 fills the view, at x = 40.
  for (Case c : {Case{0, 0}, Case{0.5f, -1000}, Case{1, -2000}, Case{0.25f, -500}}) {
    scroll->SetHorizontalNormalizedPosition(c.normalised);
    EXPECT_NEAR(content->anchoredPosition().x, c.contentX, 0.01f) << c.normalised;
    Frame();
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), c.normalised, 1e-4f);
    EXPECT_NEAR(pages[1]->screenRect().x, 40 + 1000 + c.contentX, 0.01f);
  }
  content->SetAnchoredPosition({-1500, 0});
  // The other way round needs no frame: the position follows from the content when asked, 1500 /
  // 2000 = 0.75.
  EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0.75f, 1e-4f);
}

TEST_F(ScrollTest, DraggingMovesTheContentAndTakesTheTapFromAButtonInIt) {
  int clicks = 0;
  std::vector<Vector2> changes;
  scroll->onValueChanged.Add([&](Vector2 v) { changes.push_back(v); });
  Button* b = MakeButton("cell", pages[0], {0, 0}, {300, 300}, &clicks);
  Frame();
  Vector2 at = EventSystem::ScreenPositionOf(b->GetComponent<RectTransform>());
  Input::InjectPointerDown(at);
  Frame();
  Input::InjectPointerMove(at + Vector2(-150, 0));
  Frame();
  // The button moves along with the content and may still lie under the pointer at the release, so
  // it is the drag that has to cancel the click.
  Input::InjectPointerMove(at + Vector2(-300, 40));
  Input::InjectPointerUp(at + Vector2(-300, 40));
  Frame();
  EXPECT_EQ(clicks, 0) << "a swipe is not a tap";
  // Travel counts from the press, so the part before the drag began is not lost. 300 of the 2000
  // give the 0.15 below.
  EXPECT_NEAR(content->anchoredPosition().x, -300, 0.01f);
  EXPECT_NEAR(content->anchoredPosition().y, 0, 0.01f) << "horizontal only";
  ASSERT_FALSE(changes.empty());
  EXPECT_NEAR(changes.back().x, 0.15f, 1e-4f);
  // Clamped: dragging right past the first page stops at its edge.
  Input::InjectPointerDown({500, 960});
  // 500 pixels to the right, but only 300 are left before the first page's edge.
  Input::InjectPointerMove({1000, 960});
  Input::InjectPointerUp({1000, 960});
  Frame();
  EXPECT_NEAR(content->anchoredPosition().x, 0, 0.01f);
}

TEST_F(ScrollTest, TheMaskHidesAndShieldsWhatLiesOutsideTheViewport) {
  int clicks = 0;
  // Sticks out past the viewport's right edge (screen x 1040) on page 0.
  Button* b = MakeButton("cell", pages[0], {450, 0}, {300, 300}, &clicks);
  Frame();
  ExpectRectNear(b->GetComponent<RectTransform>()->screenRect(), Rect(840, 810, 300, 300));
  // x = 1060 is inside the button (840 to 1140) but past the view's edge at 1040; the later tap at
  // 900 is inside both.
  Input::InjectTap({1060, 960});
  Frame();
  EXPECT_EQ(clicks, 0) << "cut off by the mask";
  bool found = false;
  for (const UIDrawRecord& r : canvas->drawRecords()) {
    if (r.graphic != b->GetComponent<Image>()) continue;
    // Without this flag the loop would pass when the button is not drawn at all.
    found = true;
    EXPECT_TRUE(r.clipped);
    ExpectRectNear(r.clipRect, Rect(40, 460, 1000, 1000));
  }
  EXPECT_TRUE(found);
  Input::InjectTap({900, 960});
  Frame();
  EXPECT_EQ(clicks, 1);
}

}  // namespace
