#include "ui/hud/RestartPanel.h"

#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"  // Button.h needs it complete
#include "game/GameController.h"

using namespace engine;

void RestartPanel::Awake() {
  Handle<RestartPanel> self(this);
  if (Button* b = btn_Restart.get()) {
    b->onClick.Add([self] {
      if (RestartPanel* p = self.get()) p->OnClick_BtnRestart();
    });
  }
}

void RestartPanel::OnClick_BtnRestart() {
  // The level number is unchanged: the same level starts over on a new track.
  if (GameController* gc = GameController::Instance.get()) gc->NextLevel();
  gameObject()->SetActive(false);
}
