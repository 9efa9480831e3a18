#pragma once
// The in-level screens (HUD, coin counter, pause, revive, restart) and the
// start screen, each laid out by its own file, at the 1080 x 1920 portrait
// reference.
#include "engine/core/GameObject.h"

namespace scenes {

// What the coin-fly effect needs from the coin counter.
struct HudLayout {
  engine::Transform* coinIconTrans = nullptr;  // the counter's coin icon: flying coins head there
  engine::Transform* coinEffectPos = nullptr;  // the default start of a coin flight (mid screen)
};

// Finds "MainPanel", "GlobalPanel", "PausePanel", "RevivePanel",
// "RestartPanel" and "StartPanel" by name among the canvas's children and
// fills them with their widgets and components. A missing panel is logged
// and skipped.
HudLayout BuildHudPanels(engine::GameObject* canvas);

}  // namespace scenes
