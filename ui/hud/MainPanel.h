#pragma once
// The in-level HUD: level caption, progress bar, the energy bar (which also
// times the special state) and the pause button.
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace engine {
class Button;
class Text;
class Image;
}  // namespace engine

class MainPanel : public engine::Component {
 public:
  static inline engine::Handle<MainPanel> Instance;

  engine::Handle<engine::Button> btn_Pause;
  engine::Handle<engine::Text> text_Level;
  engine::Handle<engine::Image> img_EnergyFill;
  engine::Handle<engine::Image> img_LevelProgressFill;
  engine::Handle<engine::GameObject> rewardLevel;
  engine::Handle<engine::GameObject> commonLevel;

  // Looks of the energy bar, both optional: the step marks shown while
  // energy is gathered, and the glow shown while the special state drains it.
  engine::Handle<engine::GameObject> energySteps;
  engine::Handle<engine::Image> energyGlow;
  // Optional: how to play, shown during a run while the player still has to
  // learn it (PlayerData::DragHintDue) and not while a finger is down.
  engine::Handle<engine::GameObject> dragHint;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnDestroy() override;

  void Init();
  void ChangeEnergy();
  void EnterSpecialState();
  void UpdateLevelProgress(float fillAmout);
  void OnClickBtnPause();
  // The pause panel over the run, at a time scale of 0; the button's pause
  // also asks for an interstitial, this alone does not.
  void Pause();

 private:
  // The window or page went away, or the screen turned: a live run waits on
  // the pause panel for the player to come back and choose.
  void OnInterrupted();
  int interruptListener_ = 0;
  void UpdateEnergyLook();
  void UpdateDragHint();
  float glowClock_ = 0.0f;
  int levelFinishedListener_ = -1;
};
