#pragma once
// The real game scene with its HUD (see GameSceneTest); the HUD's panels are
// reached through the canvas.
#include "tests/support/GameSceneTest.h"

#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"
#include "scenes/hud/HudLayout.h"
#include "ui/hud/PausePanel.h"
#include "ui/hud/RestartPanel.h"
#include "ui/hud/RevivePanel.h"
#include "ui/screens/StartPanel.h"

#include <cmath>

class HudTest : public GameSceneTest {};
