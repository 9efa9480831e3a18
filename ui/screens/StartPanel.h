#pragma once
// The screen over a freshly built level: tap to start the run, open the skin
// shop, or switch haptic feedback, sound and music on and off.
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/math/Vector3.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

class StartPanel : public engine::Component {
 public:
  engine::Handle<engine::Button> btn_Customize;
  engine::Handle<engine::Button> btn_Vibrate;     // shown while vibration is on
  engine::Handle<engine::Button> btn_NotVibrate;  // shown while vibration is off
  // Optional: names the level waiting under the screen.
  engine::Handle<engine::Text> text_Level;
  // The sound and music switches, each a pair like the vibration's; unlike
  // it they are the player's and kept in the preferences.
  engine::Handle<engine::Button> soundOnButton;
  engine::Handle<engine::Button> soundOffButton;
  engine::Handle<engine::Button> musicOnButton;
  engine::Handle<engine::Button> musicOffButton;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  // Bound by the scene to the control that starts the run.
  void StartGame();

 private:
  void OnClickBtnCustomize();
  void OnClick_BtnVibrate();
  void ToggleSound();
  void ToggleMusic();
  void ShowAudioSwitches();
  // A screen of its own (the skin shop, the prize machine) is shown over this one.
  bool Covered() const;

  double lastInput_ = 0.0;  // unscaled time
  engine::Vector3 lastPointer_;
};
