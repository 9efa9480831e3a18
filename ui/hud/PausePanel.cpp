#include "ui/hud/PausePanel.h"

#include "ads/AdRequests.h"
#include "ads/MoPubAdUnit.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"  // Button.h needs it complete
#include "game/GameController.h"
#include "ui/hud/BackKey.h"

using namespace engine;

void PausePanel::Awake() {
  BindClick(btn_Home.get(), this, &PausePanel::OnClickBtnHome);
  BindClick(btn_Resume.get(), this, &PausePanel::OnClickBtnResume);
}

// The interstitial the pause asked for belongs to the pause: one that has not
// come by now would open over the resumed run.
void PausePanel::OnDisable() { ads::Withdraw(MoPubAdUnit::InterstitialAdUnits); }

void PausePanel::Update() {
  // Updates run at a time scale of 0 too; the back key presses resume.
  if (Button* resume = btn_Resume.get(); resume != nullptr && hud::TakeBackKey()) resume->Press();
}

void PausePanel::OnClickBtnResume() {
  gameObject()->SetActive(false);
  Time::timeScale = 1.0f;
}

void PausePanel::OnClickBtnHome() {
  gameObject()->SetActive(false);
  if (GameController* gc = GameController::Instance.get()) gc->NextLevel();
  Time::timeScale = 1.0f;
}
