// Every window shape, from a small phone to a desktop monitor: the screens'
// buttons all lie on the screen, whole, and clear of the banner. On every
// phone's shape, notched or not, every screen keeps its controls and texts
// to the safe area, a margin from the edges, a finger's size and a readable
// size, with nothing over anything else.
#include "HudFixture.h"

#include "engine/platform/DesktopShell.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Text.h"
#include "game/UIManager.h"
#include "scenes/SplashScene.h"
#include "sdk/ads/AdOverlay.h"
#include "ui/screens/PrizeMachinePanel.h"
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

// ---- phones ----

struct Shape {
  const char* name;
  int width, height;  // CSS pixels (a window pixel here)
  ScreenInsets insets;
  bool portrait = true;  // a phone held sideways shows the game letterboxed; its sizes are not a finger's
};

// Insets as phones' browsers hand them: a status bar, a notch and a home
// indicator, a tablet's bars, and a notch at the side of a phone held sideways.
const Shape kPhones[] = {
    {"360x640", 360, 640, {}},
    {"360x640 status bar", 360, 640, {24, 0, 0, 0}},
    {"360x800", 360, 800, {}},
    {"360x800 notch", 360, 800, {32, 0, 24, 0}},
    {"390x844", 390, 844, {}},
    {"390x844 notch", 390, 844, {47, 0, 34, 0}},
    {"412x915", 412, 915, {}},
    {"412x915 notch", 412, 915, {48, 0, 34, 0}},
    {"768x1024", 768, 1024, {}},
    {"768x1024 bars", 768, 1024, {24, 0, 20, 0}},
    {"915x412 sideways", 915, 412, {0, 48, 21, 48}, false},
};

constexpr float kMarginCss = 16.0f;
constexpr float kTargetCss = 44.0f;
constexpr float kTextCss = 12.0f;

float Area(const Rect& a, const Rect& b) {
  const float w = std::min(a.xMax(), b.xMax()) - std::max(a.x, b.x);
  const float h = std::min(a.yMax(), b.yMax()) - std::max(a.y, b.y);
  return w > 0.0f && h > 0.0f ? w * h : 0.0f;
}

bool IsAncestor(const GameObject* a, const GameObject* b) {
  for (const GameObject* p = b->parentObject(); p != nullptr; p = p->parentObject()) {
    if (p == a) return true;
  }
  return false;
}

// Shown at all: active, not transparent, not scrolled out of its view.
bool Seen(const Graphic* g) {
  if (!g->gameObject()->activeInHierarchy() || g->color().a <= 0.01f) return false;
  if (auto* mask = g->GetComponentInParent<RectMask2D>(); mask && mask->gameObject() != g->gameObject()) {
    const Rect view = mask->GetComponent<RectTransform>()->screenRect();
    const Vector2 c = g->GetComponent<RectTransform>()->screenRect().center();
    if (!view.Contains(c)) return false;
  }
  return true;
}

// The box a text's letters take: its preferred size, placed in its rect by its alignment.
Rect LettersOf(const Text* t) {
  const Rect r = t->GetComponent<RectTransform>()->screenRect();
  const float s = t->transform()->lossyScale().y;
  float w = t->preferredWidth() * s;
  if (t->wrap()) w = std::min(w, r.width);  // a long line goes on the next
  const float h = std::min(t->preferredHeight() * s, r.height);
  const int a = static_cast<int>(t->alignment());  // upper, middle, lower rows of left, centre, right
  const int col = a % 3, row = a / 3;
  const float x = col == 0 ? r.x : col == 1 ? r.center().x - w * 0.5f : r.xMax() - w;
  const float y = row == 0 ? r.yMax() - h : row == 1 ? r.center().y - h * 0.5f : r.y;
  return Rect(x, y, w, h);
}

class PhoneLayoutTest : public LayoutTest {
 protected:
  void SetShape(const Shape& shape) { DesktopShell::SetDrawableSize(shape.width, shape.height, shape.insets); }

  // Every control and text of the screen now shown, against the rules of a
  // phone's screen.
  void CheckScreen(const std::string& screen, const Shape& shape) const {
    SCOPED_TRACE(screen);
    const float css = Screen::pixelRatio;
    const float W = static_cast<float>(Screen::width), H = static_cast<float>(Screen::height);
    const ScreenInsets& in = Screen::safeInsets;
    const Rect safe = Rect::MinMaxRect(in.left, in.bottom, W - in.right, H - in.top);
    const float m = kMarginCss * css;
    const Rect margin = Rect::MinMaxRect(m, m, W - m, H - m);
    const auto banners = sdk::AdOverlay::Current().banners;
    std::vector<GameObject*> roots;
    for (GameObject* go : {canvas, GameObject::Find("Canvas")}) {
      if (go != nullptr && std::find(roots.begin(), roots.end(), go) == roots.end()) roots.push_back(go);
    }

    // What is drawn, back to front; a screen-wide veil or backdrop that
    // takes the taps hides what lies under it from the player's fingers.
    std::vector<Graphic*> graphics;
    for (GameObject* root : roots) {
      std::vector<Graphic*> drawn;
      for (Graphic* g : root->GetComponentsInChildren<Graphic>(false)) {
        if (!Seen(g)) continue;
        const Rect r = g->GetComponent<RectTransform>()->screenRect();
        if (g->raycastTarget() && r.x <= 0.5f && r.y <= 0.5f && r.xMax() >= W - 0.5f && r.yMax() >= H - 0.5f)
          drawn.clear();
        drawn.push_back(g);
      }
      graphics.insert(graphics.end(), drawn.begin(), drawn.end());
    }
    std::vector<std::pair<Button*, Rect>> buttons;
    for (GameObject* root : roots) {
      for (Button* b : root->GetComponentsInChildren<Button>(false)) {
        Graphic* g = b->targetGraphic() ? b->targetGraphic() : b->GetComponent<Graphic>();
        if (!b->gameObject()->activeInHierarchy() || !b->IsInteractable()) continue;
        if (g == nullptr || std::find(graphics.begin(), graphics.end(), g) == graphics.end()) continue;
        buttons.emplace_back(b, b->GetComponent<RectTransform>()->screenRect());
      }
    }
    EXPECT_FALSE(buttons.empty());
    for (size_t i = 0; i < buttons.size(); ++i) {
      const auto& [b, r] = buttons[i];
      const std::string at = b->name() + " at " + std::to_string(static_cast<int>(r.x)) + "," +
                             std::to_string(static_cast<int>(r.y)) + " " + std::to_string(static_cast<int>(r.width)) +
                             "x" + std::to_string(static_cast<int>(r.height));
      EXPECT_TRUE(Inside(r, safe)) << at << " is not inside the safe area";
      // Held sideways, the game waits under a card that asks to turn the
      // phone: there only the safe area, the banner and overlaps count.
      if (shape.portrait) {
        EXPECT_TRUE(Inside(r, margin)) << at << " is within " << kMarginCss << " CSS px of the screen's edge";
        EXPECT_GE(std::min(r.width, r.height) / css, kTargetCss - 0.5f) << at << " is smaller than a finger";
      }
      for (const auto& banner : banners) EXPECT_LT(Covered(r, banner.rect), 0.01f) << at << " is under the banner";
      for (size_t j = i + 1; j < buttons.size(); ++j) {
        const auto& [other, o] = buttons[j];
        if (IsAncestor(b->gameObject(), other->gameObject()) || IsAncestor(other->gameObject(), b->gameObject()))
          continue;
        EXPECT_LT(Area(r, o), 1.0f) << at << " overlaps " << other->name();
      }
    }
    // Each text lies wholly inside or wholly outside every other graphic,
    // unless the plate it is written on is drawn over that graphic.
    for (size_t i = 0; i < graphics.size(); ++i) {
      auto* t = dynamic_cast<Text*>(graphics[i]);
      if (t == nullptr || t->text().empty()) continue;
      if (shape.portrait) {
        EXPECT_GE(static_cast<float>(t->fontSize()) * t->transform()->lossyScale().y / css, kTextCss - 0.05f)
            << t->name() << " \"" << t->text() << "\" is too small to read";
      }
      const Rect letters = LettersOf(t);
      EXPECT_TRUE(Inside(letters, safe)) << t->name() << " \"" << t->text() << "\" is not inside the safe area";
      for (size_t j = 0; j < graphics.size(); ++j) {
        const Graphic* g = graphics[j];
        if (j == i || IsAncestor(g->gameObject(), t->gameObject()) || IsAncestor(t->gameObject(), g->gameObject()))
          continue;
        const Rect gr = g->GetComponent<RectTransform>()->screenRect();
        const float shared = Area(letters, gr);
        if (shared < 1.0f || Inside(letters, gr)) continue;
        bool onPlate = false;
        for (size_t k = j + 1; k < graphics.size() && !onPlate; ++k) {
          onPlate = IsAncestor(graphics[k]->gameObject(), t->gameObject()) &&
                    Inside(letters, graphics[k]->GetComponent<RectTransform>()->screenRect());
        }
        EXPECT_TRUE(onPlate) << t->name() << " \"" << t->text() << "\" runs over " << g->name();
      }
    }
  }

  // The stand-in network's full-screen close button, as a phone shows it.
  static void CheckAdCloseButton() {
    const Rect r = sdk::AdOverlay::CloseButtonRect();
    const ScreenInsets& in = Screen::safeInsets;
    const float W = static_cast<float>(Screen::width), H = static_cast<float>(Screen::height);
    EXPECT_GE(std::min(r.width, r.height) / Screen::pixelRatio, kTargetCss - 0.5f) << "the ad's close button";
    EXPECT_TRUE(Inside(r, Rect::MinMaxRect(in.left, in.bottom, W - in.right, H - in.top))) << "the ad's close button";
  }

  void ShowAndCheck(const char* panel, float wait, const Shape& shape) {
    UIManager::Instance->ShowPanel(panel, true);
    Run(wait);
    CheckScreen(panel, shape);
    Panel(panel)->SetActive(false);
    Frames(1);
  }
};

TEST_F(PhoneLayoutTest, EveryScreenKeepsItsControlsAndTextsInSightOnEveryPhone) {
  for (const Shape& shape : kPhones) {
    SCOPED_TRACE(shape.name);
    SetShape(shape);
    StartScene(3, 5000);
    LoadAllAds();
    Frames(2);
    CheckScreen("start screen", shape);
    CheckAdCloseButton();
    for (const auto& banner : sdk::AdOverlay::Current().banners) {
      const ScreenInsets& in = Screen::safeInsets;
      EXPECT_GE(banner.rect.y, in.bottom - 0.5f) << "the banner is in the home indicator's band";
    }
    Tap(PanelComponent<StartPanel>("StartPanel")->btn_Customize.get());
    Run(1.0f);
    CheckScreen("skin shop", shape);
    Tap(PanelComponent<SkinPanel>("SkinPanel")->btn_Close.get());
    Run(1.0f);
    StartRun();
    Frames(2);
    CheckScreen("HUD", shape);
    ShowAndCheck("PausePanel", 0.5f, shape);
    ShowAndCheck("RevivePanel", 2.5f, shape);
    ShowAndCheck("RestartPanel", 0.5f, shape);
    ShowAndCheck("NextPanel", 2.5f, shape);
    ShowAndCheck("RewardLevelFinishPanel", 2.5f, shape);
    PlayerData::GetInstance()->DiamondNum = 3;
    UIManager::Instance->ShowPanel("PrizeMachinePanel", true);
    Run(1.5f);
    CheckScreen("prize machine", shape);
    auto* machine = PanelComponent<PrizeMachinePanel>("PrizeMachinePanel");
    for (int i = 0; i < PrizeMachinePanel::kDiamonds; ++i) {
      Tap(machine->btn_OpenPrize.get());
      Run(2.5f);
    }
    Run(1.0f);
    CheckScreen("prize machine, out of diamonds", shape);
    TearDown();
    SetUp();
  }
}

TEST_F(PhoneLayoutTest, TheSplashKeepsItsAdAndCloseButtonInSightOnEveryPhone) {
  for (const Shape& shape : kPhones) {
    SCOPED_TRACE(shape.name);
    SetShape(shape);
    SceneManager::CreateScene("splash");
    scenes::BuildSplashScene();
    canvas = GameObject::Find("Canvas");
    ASSERT_NE(canvas, nullptr);
    for (int i = 0; i < 240; ++i) {
      Net().AdvanceTime(kFrame);
      Frame();
    }
    ASSERT_TRUE(canvas->transform()->Find("GameSplashAd")->Find("AdMobNativeView")->gameObject()->activeInHierarchy());
    CheckScreen("splash", shape);
    TearDown();
    SetUp();
  }
}

// Insets change the canvas without a change of the screen's size: the
// controls move inside them and the veils still reach the edges.
TEST_F(PhoneLayoutTest, ANewNotchMovesTheControlsAndTheVeilsFollowTheEdges) {
  SetShape({"412x915", 412, 915, {}});
  StartScene(3);
  UIManager::Instance->ShowPanel("PausePanel", true);
  Frames(1);
  const Rect before =
      PanelComponent<StartPanel>("StartPanel")->btn_Customize->GetComponent<RectTransform>()->screenRect();
  SetShape({"412x915 notch", 412, 915, {48, 0, 34, 0}});
  Frames(1);
  const Rect corner =
      PanelComponent<StartPanel>("StartPanel")->btn_Vibrate->GetComponent<RectTransform>()->screenRect();
  EXPECT_LE(corner.yMax(), 915.0f - 48.0f) << "the switch in the corner reaches into the notch";
  const Rect after =
      PanelComponent<StartPanel>("StartPanel")->btn_Customize->GetComponent<RectTransform>()->screenRect();
  EXPECT_NEAR(after.y, before.y + 34.0f, 1.0f) << "the start screen's button rises above the home indicator";
  const Rect veil =
      Panel("PausePanel")->transform()->Find("Dim")->gameObject()->GetComponent<RectTransform>()->screenRect();
  EXPECT_TRUE(Inside(Rect(0, 0, 412, 915), veil)) << "the veil leaves the notch's band uncovered";
}

}  // namespace
