#include "ui/hud/RestartPanel.h"

#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"  // Button.h needs it complete
#include "game/GameController.h"

using namespace engine;

void RestartPanel::Awake() { BindClick(btn_Restart.get(), this, &RestartPanel::OnClick_BtnRestart); }

void RestartPanel::OnClick_BtnRestart() {
  // The level number is unchanged: the same level starts over on a new track.
  if (GameController* gc = GameController::Instance.get()) gc->NextLevel();
  gameObject()->SetActive(false);
}
