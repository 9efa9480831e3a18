#pragma once
// The between-level screens (level complete, reward-level finish, skin shop,
// prize machine), each laid out by its own file, at the 1080 x 1920 portrait
// reference.
#include "engine/core/GameObject.h"

struct WorldTemplates;

namespace scenes {

// Finds "NextPanel", "RewardLevelFinishPanel", "SkinPanel" and
// "PrizeMachinePanel" by name among the canvas's children and fills them with
// their widgets and components. The shop's cells show the twelve bodies of
// `world` (their colours and names), the level-complete screen its chase
// characters. A missing panel is logged and skipped. The canvas also gets the
// screenshot key (ScreenCut). Call it after the canvas and its UIManager
// exist and before the scene starts.
void BuildBetweenLevelPanels(engine::GameObject* canvas, const WorldTemplates& world);

}  // namespace scenes
