#include "scenes/screens/StartPanelLayout.h"

#include "engine/math/Color.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "scenes/kit/UiKit.h"
#include "ui/screens/StartPanel.h"
#include "world/VibrateManager.h"

using namespace engine;

namespace scenes {

using namespace uikit;

namespace {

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

}  // namespace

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

}  // namespace scenes
