#include "scenes/hud/RevivePanelLayout.h"

#include "engine/math/Color.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "scenes/kit/UiKit.h"
#include "ui/hud/RevivePanel.h"

using namespace engine;

namespace scenes {

using namespace uikit;

void BuildRevivePanel(GameObject* panel) {
  Transform* root = panel->transform();
  Dim(root, kHudDim);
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

  Label(Centred("Hint", c, {0, -325}, {720, 70}), "Watch a video to keep running", 40, kGrey, TextAnchor::MiddleCenter,
        false);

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

}  // namespace scenes
