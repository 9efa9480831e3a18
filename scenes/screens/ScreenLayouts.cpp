/*
 * Fills the canvas's between-level panels, each found by name and handed to its own builder, so a
 * missing one does not stop the others. Run it once per canvas: a second run would add another set
 * of widgets to the panels, as just the ScreenCut component is checked for first.
 */
#include "scenes/screens/ScreenLayouts.h"

#include "engine/core/Log.h"
#include "scenes/kit/UiKit.h"
#include "scenes/screens/NextPanelLayout.h"
#include "scenes/screens/PrizeMachinePanelLayout.h"
#include "scenes/screens/RewardLevelFinishPanelLayout.h"
#include "scenes/screens/SkinPanelLayout.h"
#include "ui/screens/ScreenCut.h"

using namespace engine;

namespace scenes {

using uikit::FindPanel;

void BuildBetweenLevelPanels(GameObject* canvas, const WorldTemplates& world) {
  // FindPanel dereferences the canvas, so null must stop here.
  if (canvas == nullptr) {
    Log::Error("screen layout: no canvas");
    return;
  }
  if (GameObject* p = FindPanel(canvas, "NextPanel", "screen layout")) BuildNextPanel(p, world);
  if (GameObject* p = FindPanel(canvas, "RewardLevelFinishPanel", "screen layout")) BuildRewardLevelFinishPanel(p);
  if (GameObject* p = FindPanel(canvas, "SkinPanel", "screen layout")) BuildSkinPanel(p, world);
  if (GameObject* p = FindPanel(canvas, "PrizeMachinePanel", "screen layout")) BuildPrizeMachinePanel(p);
  // P saves a screenshot into the data folder's ScreenShot folder.
  if (canvas->GetComponent<ScreenCut>() == nullptr) canvas->AddComponent<ScreenCut>();
}

}  // namespace scenes
