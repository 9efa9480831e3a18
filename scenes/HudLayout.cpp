#include "scenes/HudLayout.h"

#include "engine/core/Log.h"
#include "scenes/kit/UiKit.h"
#include "engine/math/Color.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprites.h"
#include "engine/ui/Text.h"
#include "ui/hud/GlobalPanel.h"
#include "ui/hud/MainPanel.h"
#include "ui/hud/PausePanel.h"
#include "ui/hud/RestartPanel.h"
#include "ui/hud/RevivePanel.h"
#include "ui/screens/StartPanel.h"
#include "world/VibrateManager.h"

#include <functional>
#include <string>

using namespace engine;

namespace scenes {
namespace {

using namespace uikit;

// ---- palette: bright and soft, readable over the sky gradient ----
constexpr float kDim = 0.55f;  // the veil behind the HUD's cards
const Color kPink = Color::FromBytes(255, 105, 165);
const Color kTrack(0.12f, 0.14f, 0.28f, 0.45f);

// ---- builders beyond scenes/UiKit ----

// A round icon button.
Button* RoundButton(const char* name, Transform* parent, Vector2 anchor, Vector2 pivot, Vector2 pos, float size,
                    const Color& color) {
  RectTransform* rt = Rt(name, parent, anchor, pivot, pos, {size, size});
  Picture(rt, "circle", color, true);
  return rt->gameObject()->AddComponent<Button>();
}

// ---- the panels ----

void BuildMainPanel(GameObject* panel) {
  Transform* root = panel->transform();
  const Vector2 top{0.5f, 1.0f};

  // Pause, top left: a white disc with two bars.
  Button* pause =
      RoundButton("btn_Pause", root, {0.0f, 1.0f}, {0.0f, 1.0f}, {kEdge, -50}, kRoundButton, Color(1, 1, 1, 0.92f));
  for (float x : {-17.0f, 17.0f}) {
    Picture(Centred("Bar", pause->transform(), {x, 0}, {20, 62}), nullptr, kInk);
  }

  Text* caption = Label(Rt("text_Level", root, top, top, {0, -62}, {460, 106}), "Level 1", 72, kInk);

  // Normal levels: progress under the top row, the energy bar beneath it.
  RectTransform* common = Filling("commonLevel", root);
  RectTransform* progress = Rt("LevelProgress", common->transform(), top, top, {0, -200}, {640, 44});
  Picture(progress, "rounded", kTrack);
  Image* progressFill = Picture(Filling("img_LevelProgressFill", progress->transform(), 7), "rounded", kGreen);
  progressFill->SetType(Image::Type::Filled);
  progressFill->SetFillMethod(FillMethod::Horizontal);
  progressFill->SetFillOrigin(FillOrigin::Left);
  progressFill->SetFillAmount(0.0f);

  RectTransform* energy = Rt("EnergyBar", common->transform(), top, top, {30, -280}, {540, 60});
  Image* glow = Picture(Filling("EnergyGlow", energy->transform(), -18), "rounded", Color(1.0f, 0.86f, 0.3f, 0.7f));
  glow->gameObject()->SetActive(false);
  Picture(Filling("Back", energy->transform()), "rounded", kTrack);
  Image* energyFill = Picture(Filling("img_EnergyFill", energy->transform(), 8), "rounded", kGold);
  energyFill->SetType(Image::Type::Filled);
  energyFill->SetFillMethod(FillMethod::Horizontal);
  energyFill->SetFillOrigin(FillOrigin::Left);
  energyFill->SetFillAmount(0.0f);
  // Seven marks split the bar into the eight wall passes that fill it.
  RectTransform* steps = Filling("EnergySteps", energy->transform(), 8);
  const float inner = 540.0f - 16.0f;
  for (int i = 1; i < 8; ++i) {
    RectTransform* mark = Rt("Step", steps->transform(), {0.0f, 0.5f}, {0.5f, 0.5f},
                             {inner * static_cast<float>(i) / 8.0f, 0}, {6, 44 - 8});
    Picture(mark, nullptr, Color(0.12f, 0.14f, 0.28f, 0.55f));
  }
  Picture(Rt("Icon", energy->transform(), {0.0f, 0.5f}, {0.5f, 0.5f}, {-44, 0}, {92, 92}), "star", kGold);

  // Reward levels: a ribbon instead of the bars (the reward track is gold, so the ribbon is not).
  RectTransform* reward = Filling("rewardLevel", root);
  RectTransform* ribbon = Rt("Ribbon", reward->transform(), top, top, {0, -200}, {600, 110});
  Panel(ribbon, kPink);
  Label(Filling("Text", ribbon->transform()), "BONUS LEVEL", 58, kWhite);
  for (float x : {-340.0f, 340.0f}) {
    Picture(Centred("Star", ribbon->transform(), {x, 0}, {90, 90}), "star", kWhite);
  }
  reward->gameObject()->SetActive(false);

  // How to play, for the first walls: a finger sliding up and down between
  // two arrows. It sits low, over the track already run and above the
  // banner's strip, so the body stays in sight above it, even knocked back
  // by a wall towards the camera.
  RectTransform* hint = Rt("DragHint", root, {0.5f, 0.0f}, {0.5f, 0.5f}, {150, 345}, {520, 340});
  Panel(hint, Color(0.0f, 0.0f, 0.0f, 0.3f));
  for (float dir : {1.0f, -1.0f}) {
    RectTransform* arrow = Centred("Arrow", hint->transform(), {-140, dir * 130}, {70, 70});
    arrow->transform()->SetLocalEulerAngles({0, 0, dir * 90.0f});
    Picture(arrow, "arrow", Color(1, 1, 1, 0.95f));
  }
  RectTransform* slide = Centred("Slide", hint->transform(), {-140, 0}, {36, 180});
  Picture(slide, "rounded", Color(1, 1, 1, 0.45f));
  // The fingertip, a little left of the picture's middle, rides the slide.
  RectTransform* finger = Centred("Finger", hint->transform(), {-136, 30}, {120, 120});
  Picture(finger, "hand", kWhite);
  Tweens::LocalMoveY(finger->transform(), -30.0f, 0.7f)->SetEase(Ease::InOutQuad)->SetLoops(-1, LoopType::Yoyo);
  Label(Rt("Text", hint->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {95, 0}, {280, 300}), "DRAG\nUP OR\nDOWN", 56,
        kWhite);
  hint->gameObject()->SetActive(false);

  auto* hud = panel->AddComponent<MainPanel>();
  hud->btn_Pause = pause;
  hud->text_Level = caption;
  hud->img_EnergyFill = energyFill;
  hud->img_LevelProgressFill = progressFill;
  hud->rewardLevel = reward->gameObject();
  hud->commonLevel = common->gameObject();
  hud->energySteps = steps->gameObject();
  hud->energyGlow = glow;
  hud->dragHint = hint->gameObject();
}

HudLayout BuildGlobalPanel(GameObject* panel) {
  Transform* root = panel->transform();
  RectTransform* pill = Rt("Coins", root, {1.0f, 1.0f}, {1.0f, 1.0f}, {-kEdge, -60}, {290, 110});
  Panel(pill, Color(0.0f, 0.0f, 0.0f, 0.32f));
  RectTransform* icon = Rt("CoinIcon", pill->transform(), {0.0f, 0.5f}, {0.5f, 0.5f}, {58, 0}, {88, 88});
  Picture(icon, "coin", kWhite);
  Text* coins = Label(Rt("text_Coin", pill->transform(), {1.0f, 0.5f}, {1.0f, 0.5f}, {-28, 0}, {170, 100}), "0", 60,
                      kWhite, TextAnchor::MiddleRight);
  RectTransform* flyFrom = Centred("CoinEffectPos", root, {0, 0}, {10, 10});

  panel->AddComponent<GlobalPanel>()->text_Coin = coins;
  return HudLayout{icon->transform(), flyFrom->transform()};
}

void BuildPausePanel(GameObject* panel) {
  Transform* root = panel->transform();
  Dim(root, kDim);
  RectTransform* card = Card(root, {0, 0}, {840, 780}, "PAUSED");
  auto* pause = panel->AddComponent<PausePanel>();
  pause->btn_Resume = BigButton("btn_Resume", card->transform(), {0, 20}, {640, 180}, kGreen, "RESUME");
  pause->btn_Home = BigButton("btn_Home", card->transform(), {0, -220}, {640, 180}, kOrange, "HOME");
}

void BuildRevivePanel(GameObject* panel) {
  Transform* root = panel->transform();
  Dim(root, kDim);
  RectTransform* card = Card(root, {0, 40}, {840, 1080}, "CONTINUE?");
  Transform* c = card->transform();

  // The countdown runs down a ring around the revive button, wide enough
  // that the button's pulse never covers it.
  const Vector2 middle{0, 20};
  const Vector2 ringSize{580, 580};
  Picture(Centred("RingTrack", c, middle, ringSize), "ring", Color(0.0f, 0.0f, 0.0f, 0.1f));
  Image* ring = Picture(Centred("img_CountDown", c, middle, ringSize), "ring", kOrange);
  ring->SetType(Image::Type::Filled);
  ring->SetFillMethod(FillMethod::Radial360);
  ring->SetFillOrigin(FillOrigin::RadialTop);
  ring->SetFillClockwise(false);  // the lit part shrinks clockwise, as a clock hand runs

  Button* revive = RoundButton("btn_Revive", c, {0.5f, 0.5f}, {0.5f, 0.5f}, middle, 350, kGreen);
  // A play sign: the revive costs a video.
  Picture(Centred("Icon", revive->transform(), {8, 40}, {140, 140}), "play", kWhite);
  Label(Centred("Text", revive->transform(), {0, -80}, {300, 80}), "REVIVE", 52, kWhite);

  Label(Centred("Hint", c, {0, -325}, {720, 70}), "Watch a video to keep running", 40, kGrey,
        TextAnchor::MiddleCenter, false);

  // A quiet text link, so the revive stays the obvious choice.
  RectTransform* skipRt = Centred("btn_Skip", c, {0, -445}, {460, kLinkHeight});
  Text* skipText = Label(skipRt, "No, thanks", 54, kQuiet);
  skipText->SetRaycastTarget(true);
  Button* skip = skipRt->gameObject()->AddComponent<Button>();

  auto* revivePanel = panel->AddComponent<RevivePanel>();
  revivePanel->img_CountDown = ring;
  revivePanel->btn_Revive = revive;
  revivePanel->btn_Skip = skip;
}

void BuildRestartPanel(GameObject* panel) {
  Transform* root = panel->transform();
  Dim(root, kDim);
  RectTransform* card = Card(root, {0, 0}, {840, 660}, "OOPS!");
  Label(Centred("Hint", card->transform(), {0, 90}, {720, 80}), "You fell off the track", 46, kGrey,
        TextAnchor::MiddleCenter, false);
  panel->AddComponent<RestartPanel>()->btn_Restart =
      BigButton("btn_Restart", card->transform(), {0, -140}, {640, 180}, kGreen, "RESTART");
}

// The start screen's switches share one look, stacked down the top-left
// corner: a white disc with an icon; "off" greys the icon and strikes it through.
constexpr float kSwitchSize = kRoundButton;
constexpr float kSwitchStep = kRoundButton + 20.0f;

Button* SwitchButton(const char* name, Transform* root, int slot) {
  const Vector2 corner{0.0f, 1.0f};
  return RoundButton(name, root, corner, corner, {kEdge, -50 - kSwitchStep * static_cast<float>(slot)}, kSwitchSize,
                     Color(1, 1, 1, 0.92f));
}

void StrikeThrough(Button* b) {
  RectTransform* slash = Centred("Slash", b->transform(), {0, 0}, {12, 110});
  slash->transform()->SetLocalEulerAngles({0, 0, 45});
  Picture(slash, nullptr, Color::FromBytes(235, 80, 80));
}

// The vibration switch: a phone with its buzz marks.
Button* VibrateButton(const char* name, Transform* root, bool on) {
  Button* b = SwitchButton(name, root, 0);
  Color ink = on ? kInk : kGrey;
  Picture(Centred("Phone", b->transform(), {0, 0}, {44, 74}), nullptr, ink);
  for (float x : {-40.0f, 40.0f}) Picture(Centred("Buzz", b->transform(), {x, 0}, {8, 40}), nullptr, ink);
  if (!on) StrikeThrough(b);
  return b;
}

// The sound switch: a speaker with two waves.
Button* SoundButton(const char* name, Transform* root, bool on) {
  Button* b = SwitchButton(name, root, 1);
  Color ink = on ? kInk : kGrey;
  Picture(Centred("Box", b->transform(), {-26, 0}, {20, 30}), nullptr, ink);
  Picture(Centred("Cone", b->transform(), {-8, 0}, {18, 58}), nullptr, ink);
  for (float size : {46.0f, 84.0f}) {
    // A quarter of a ring, facing right.
    Image* wave = Picture(Centred("Wave", b->transform(), {4, 0}, {size, size}), "ring", ink);
    wave->SetType(Image::Type::Filled);
    wave->SetFillMethod(FillMethod::Radial360);
    wave->SetFillOrigin(FillOrigin::RadialRight);
    wave->SetFillAmount(0.25f);
    wave->transform()->SetLocalEulerAngles({0, 0, 45});
  }
  if (!on) StrikeThrough(b);
  return b;
}

// The music switch: two beamed notes.
Button* MusicButton(const char* name, Transform* root, bool on) {
  Button* b = SwitchButton(name, root, 2);
  Color ink = on ? kInk : kGrey;
  for (float x : {-20.0f, 22.0f}) {
    Picture(Centred("Head", b->transform(), {x - 10, -24}, {32, 26}), "circle", ink);
    Picture(Centred("Stem", b->transform(), {x + 4, 4}, {7, 60}), nullptr, ink);
  }
  Picture(Centred("Beam", b->transform(), {5, 32}, {50, 12}), nullptr, ink);
  if (!on) StrikeThrough(b);
  return b;
}

void BuildStartPanel(GameObject* panel) {
  Transform* root = panel->transform();

  // The whole lower part of the screen starts the run, down to the banner's
  // strip (a banner is at most 150 units tall in a window no wider than 9:16).
  RectTransform* tapArea = RectTransform::Create("TapArea", root);
  tapArea->SetAnchors({0.0f, 0.0f}, {1.0f, 0.62f});
  tapArea->SetOffsetMin({kEdge, 160});
  tapArea->SetOffsetMax({-kEdge, 0});
  Picture(tapArea, "white", Color(1, 1, 1, 0), true);
  Button* tap = tapArea->gameObject()->AddComponent<Button>();

  RectTransform* hint = Rt("TapHint", root, {0.5f, 0.0f}, {0.5f, 0.5f}, {0, 560}, {800, 120});
  Label(hint, "TAP TO START", 80, kInk);
  Tweens::Scale(hint->transform(), 1.08f, 0.6f)->SetEase(Ease::InOutQuad)->SetLoops(-1, LoopType::Yoyo);

  RectTransform* level = Rt("text_Level", root, {0.5f, 0.0f}, {0.5f, 0.5f}, {0, 700}, {800, 140});
  Text* levelText = Label(level, "LEVEL 1", 110, kInk);

  auto* start = panel->AddComponent<StartPanel>();
  start->text_Level = levelText;
  start->btn_Customize = BigButton("btn_Customize", root, {0, 0}, {480, 160}, kPurple, "SKINS");
  RectTransform* customize = start->btn_Customize->GetComponent<RectTransform>();
  customize->SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
  customize->SetAnchoredPosition({0, 250});

  start->btn_Vibrate = VibrateButton("btn_Vibrate", root, true);
  start->btn_NotVibrate = VibrateButton("btn_NotVibrate", root, false);
  // The switch lives for the whole process; a rebuilt scene shows where it stands.
  start->btn_Vibrate->gameObject()->SetActive(VibrateManager::isVibrate);
  start->btn_NotVibrate->gameObject()->SetActive(!VibrateManager::isVibrate);
  // The sound and music pairs: the panel shows the saved state when it wakes.
  start->soundOnButton = SoundButton("soundOnButton", root, true);
  start->soundOffButton = SoundButton("soundOffButton", root, false);
  start->soundOffButton->gameObject()->SetActive(false);
  start->musicOnButton = MusicButton("musicOnButton", root, true);
  start->musicOffButton = MusicButton("musicOffButton", root, false);
  start->musicOffButton->gameObject()->SetActive(false);

  Handle<StartPanel> self(start);
  tap->onClick.Add([self] {
    if (StartPanel* p = self.get()) p->StartGame();
  });
}

// Builds a panel while it is hidden, so that its component wakes up only
// once its fields are set (GlobalPanel is visible from the start).
void BuildHidden(GameObject* canvas, const char* name, const std::function<void(GameObject*)>& build) {
  GameObject* panel = FindPanel(canvas, name, "HUD layout");
  if (panel == nullptr) return;
  bool shown = panel->activeSelf();
  panel->SetActive(false);
  build(panel);
  panel->SetActive(shown);
}

}  // namespace

HudLayout BuildHudPanels(GameObject* canvas) {
  HudLayout layout;
  if (canvas == nullptr) return layout;
  BuildHidden(canvas, "MainPanel", BuildMainPanel);
  BuildHidden(canvas, "PausePanel", BuildPausePanel);
  BuildHidden(canvas, "RevivePanel", BuildRevivePanel);
  BuildHidden(canvas, "RestartPanel", BuildRestartPanel);
  BuildHidden(canvas, "StartPanel", BuildStartPanel);
  BuildHidden(canvas, "GlobalPanel", [&layout](GameObject* p) { layout = BuildGlobalPanel(p); });
  return layout;
}

}  // namespace scenes
