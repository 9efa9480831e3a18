/*
 * Drives the HUD during a level, where the energy bar doubles as a clock. Each enable goes through
 * Init, which sets up the reward or the common layout; from then on Update reads the player data
 * every frame. In the special state the bar's own fill holds the time left: EnterSpecialState
 * fills it, Update drains it and asks the game controller to end the state at empty. The pause
 * button, the back key and an interruption all end in Pause.
 */
#include "ui/hud/MainPanel.h"

#include "ads/AdRequests.h"
#include "ads/MoPubAdUnit.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITweens.h"
#include "game/Const.h"
#include "game/GameController.h"
#include "game/GameEvents.h"
#include "game/PlayerData.h"
#include "game/UIManager.h"
#include "ui/hud/BackKey.h"

#include <cmath>
#include <string>

using namespace engine;

namespace {

constexpr float kEnergyStep = 1.0f / 8.0f;                    // eight wall passes fill the bar
constexpr float kDrainPerSecond = 1.0f / Const::SpecialTime;  // the full bar lasts the special state

}  // namespace

void MainPanel::Awake() {
  Instance = this;
  BindClick(btn_Pause.get(), this, &MainPanel::OnClickBtnPause);
  // The reward level's ribbon belongs to the run: once the finish card is up
  // it would read as a second title over the card's own.
  engine::Handle<MainPanel> self(this);
  // Both listeners capture a handle instead of this, so a call that comes after the panel is gone
  // does nothing; OnDestroy needs the two ids to remove them.
  levelFinishedListener_ = GameEvents::LevelFinished.Add([self](int, bool) {
    if (MainPanel* panel = self.get()) {
      if (GameObject* g = panel->rewardLevel.get()) g->SetActive(false);
    }
  });
  interruptListener_ = Engine::Instance().interrupted.Add([self] {
    if (MainPanel* hud = self.get()) hud->OnInterrupted();
  });
}

void MainPanel::OnDestroy() {
  GameEvents::LevelFinished.Remove(levelFinishedListener_);
  Engine::Instance().interrupted.Remove(interruptListener_);
  // Another panel may have put itself in Instance in its own Awake; only our own entry is cleared.
  if (Instance.get() == this) Instance.Reset();
}

void MainPanel::OnEnable() { Init(); }

void MainPanel::OnDisable() { ads::Withdraw(MoPubAdUnit::InterstitialAdUnits); }

void MainPanel::Init() {
  if (GameObject* g = commonLevel.get()) g->SetActive(false);
  if (GameObject* g = rewardLevel.get()) g->SetActive(false);
  if (Text* t = text_Level.get()) t->SetText("Level " + std::to_string(PlayerData::GetInstance()->CurLevel));
  GameController* gc = GameController::Instance.get();
  if (gc != nullptr && gc->IsRewardLevel()) {
    if (GameObject* g = rewardLevel.get()) g->SetActive(true);
    // On a reward level Init ends here and leaves the energy fill and the progress bar untouched.
    return;
  }
  if (GameObject* g = commonLevel.get()) g->SetActive(true);
  if (Image* fill = img_EnergyFill.get()) fill->gameObject()->SetActive(true);
  if (Image* progress = img_LevelProgressFill.get()) progress->SetFillAmount(0.0f);
  ChangeEnergy();
  UpdateEnergyLook();
}

void MainPanel::ChangeEnergy() {
  Image* fill = img_EnergyFill.get();
  if (fill == nullptr) return;
  // A newer step replaces one still under way.
  Tweens::Kill(fill);
  // Energy 3 gives 3 * 0.125 = 0.375 of the bar.
  UITweens::FillAmount(fill, static_cast<float>(PlayerData::GetInstance()->Energy) * kEnergyStep, 0.1f);
}

void MainPanel::EnterSpecialState() {
  Image* fill = img_EnergyFill.get();
  if (fill == nullptr) return;
  // The eighth step's tween would pull the bar back up while it drains.
  Tweens::Kill(fill);
  // Update only subtracts from the fill, so the state lasts its full time only when it starts from
  // 1.
  fill->SetFillAmount(1.0f);
  glowClock_ = 0.0f;
}

void MainPanel::UpdateLevelProgress(float fillAmout) {
  if (Image* progress = img_LevelProgressFill.get()) progress->SetFillAmount(fillAmout);
}

void MainPanel::OnClickBtnPause() {
  ads::ShowFirst(MoPubAdUnit::InterstitialAdUnits);
  Pause();
}

void MainPanel::Pause() {
  if (UIManager* ui = UIManager::Instance.get()) ui->ShowPanel("PausePanel", true);
  Time::timeScale = 0.0f;
}

void MainPanel::OnInterrupted() {
  GameController* gc = GameController::Instance.get();
  // A time scale of 0 means the game already stands still, so the pause panel is not opened a
  // second time.
  if (!isActiveAndEnabled() || gc == nullptr || !gc->IsRunUnderWay() || Time::timeScale == 0.0f) return;
  Pause();
}

void MainPanel::Update() {
  // The back key presses the pause button, as a tap would: only while no
  // panel lies over it.
  hud::PressOnBackKey(btn_Pause.get());

  PlayerData* data = PlayerData::GetInstance();
  if (data->IsSpecialState) {
    if (Image* fill = img_EnergyFill.get()) {
      // After half of Const::SpecialTime the fill is down to 0.5. The step is in game time, so a
      // pause holds the drain as well.
      fill->SetFillAmount(fill->fillAmount() - Time::deltaTime * kDrainPerSecond);
      if (fill->fillAmount() <= 0.0f) {
        if (GameController* gc = GameController::Instance.get()) gc->ExitSpecialTime();
      }
    }
  }
  UpdateEnergyLook();
  UpdateDragHint();
}

void MainPanel::UpdateDragHint() {
  GameObject* hint = dragHint.get();
  if (hint == nullptr) return;
  GameController* gc = GameController::Instance.get();
  // Worked out afresh every frame: a touch hides the hint, and lifting the finger brings it back
  // while it is still due.
  const bool due = PlayerData::GetInstance()->DragHintDue() && gc != nullptr && gc->hasStart && !gc->IsRewardLevel() &&
                   !Input::GetMouseButton(0);
  if (hint->activeSelf() != due) hint->SetActive(due);
}

void MainPanel::UpdateEnergyLook() {
  bool special = PlayerData::GetInstance()->IsSpecialState;
  if (GameObject* steps = energySteps.get(); steps != nullptr && steps->activeSelf() == special) {
    steps->SetActive(!special);
  }
  Image* glow = energyGlow.get();
  if (glow == nullptr) return;
  if (glow->gameObject()->activeSelf() != special) glow->gameObject()->SetActive(special);
  if (special) {
    // A soft pulse in game time, so it stands still with the pause.
    glowClock_ += Time::deltaTime;
    // Swings between 0.55 - 0.35 = 0.20 and 0.55 + 0.35 = 0.90, 1.5 times a second; a clock at 0
    // starts it at 0.55.
    glow->SetAlpha(0.55f + 0.35f * std::sin(glowClock_ * 2.0f * Mathf::PI * 1.5f));
  }
}
