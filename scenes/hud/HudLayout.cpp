#include "scenes/hud/HudLayout.h"

#include "scenes/hud/GlobalPanelLayout.h"
#include "scenes/hud/MainPanelLayout.h"
#include "scenes/hud/PausePanelLayout.h"
#include "scenes/hud/RestartPanelLayout.h"
#include "scenes/hud/RevivePanelLayout.h"
#include "scenes/kit/UiKit.h"
#include "scenes/screens/StartPanelLayout.h"

using namespace engine;

namespace scenes {

using uikit::BuildHidden;

HudLayout BuildHudPanels(GameObject* canvas) {
  HudLayout layout;
  if (canvas == nullptr) return layout;
  const char* const kLayout = "HUD layout";
  BuildHidden(canvas, "MainPanel", kLayout, BuildMainPanel);
  BuildHidden(canvas, "PausePanel", kLayout, BuildPausePanel);
  BuildHidden(canvas, "RevivePanel", kLayout, BuildRevivePanel);
  BuildHidden(canvas, "RestartPanel", kLayout, BuildRestartPanel);
  // The start screen lives with the screens but shares the HUD's canvas and
  // is built with it, in this order.
  BuildHidden(canvas, "StartPanel", kLayout, BuildStartPanel);
  BuildHidden(canvas, "GlobalPanel", kLayout, [&layout](GameObject* p) { layout = BuildGlobalPanel(p); });
  return layout;
}

}  // namespace scenes
