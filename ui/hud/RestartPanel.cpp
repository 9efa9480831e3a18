#include "ui/hud/RestartPanel.h"

#include "ads/AdRequests.h"
#include "ads/MoPubAdUnit.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"  // Button.h needs it complete
#include "game/GameController.h"

using namespace engine;

void RestartPanel::Awake() {
  BindClick(btn_Restart.get(), this, &RestartPanel::OnClick_BtnRestart);
}

// The interstitial a skip asked for goes with this panel; the next run
// must not get it.
void RestartPanel::OnDisable() { ads::Withdraw(MoPubAdUnit::InterstitialAdUnits); }

void RestartPanel::OnClick_BtnRestart() {
  // The level number is unchanged: the same level starts over on a new track.
  if (GameController* gc = GameController::Instance.get()) gc->NextLevel();
  gameObject()->SetActive(false);
}
