/*
 * Builds the screen shown after a fall: a veil, a card with a hint line, and one button handed to
 * the RestartPanel component.
 */
#include "scenes/hud/RestartPanelLayout.h"

#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "scenes/kit/UiKit.h"
#include "ui/hud/RestartPanel.h"

using namespace engine;

namespace scenes {

using namespace uikit;

void BuildRestartPanel(GameObject* panel) {
  Transform* root = panel->transform();
  Dim(root, kHudDim);
  RectTransform* card = Card(root, {0, 0}, {840, 660}, "OOPS!");
  Label(Centred("Hint", card->transform(), {0, 90}, {720, 80}), "You fell off the track", 46, kGrey,
        TextAnchor::MiddleCenter, false);
  // The right side of the assignment runs first, so the button is built before the component is
  // added.
  panel->AddComponent<RestartPanel>()->btn_Restart =
      BigButton("btn_Restart", card->transform(), {0, -140}, {640, 180}, kGreen, "RESTART");
}

}  // namespace scenes
