/*
 * Lays out the pause screen: a dimming veil, a titled card and two stacked buttons, whose pointers
 * go to the PausePanel component.
 */
#include "scenes/hud/PausePanelLayout.h"

#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "scenes/kit/UiKit.h"
#include "ui/hud/PausePanel.h"

using namespace engine;

namespace scenes {

using namespace uikit;

void BuildPausePanel(GameObject* panel) {
  Transform* root = panel->transform();
  Dim(root, kHudDim);
  RectTransform* card = Card(root, {0, 0}, {840, 780}, "PAUSED");
  auto* pause = panel->AddComponent<PausePanel>();
  // Both buttons are 180 high and their positions 240 apart, which leaves a gap of 60.
  pause->btn_Resume = BigButton("btn_Resume", card->transform(), {0, 20}, {640, 180}, kGreen, "RESUME");
  pause->btn_Home = BigButton("btn_Home", card->transform(), {0, -220}, {640, 180}, kOrange, "HOME");
}

}  // namespace scenes
