#include "scenes/hud/MainPanelLayout.h"

#include "engine/math/Color.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "scenes/kit/UiKit.h"
#include "ui/hud/MainPanel.h"

using namespace engine;

namespace scenes {

using namespace uikit;

namespace {

const Color kTrack(0.12f, 0.14f, 0.28f, 0.45f);

}  // namespace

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
  Panel(ribbon, kHotPink);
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

}  // namespace scenes
