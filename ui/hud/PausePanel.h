#pragma once
// Pause: the HUD's pause button opened it with the game's time scale at 0;
// both buttons set it back to 1.
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace engine {
class Button;
}

class PausePanel : public engine::Component {
 public:
  engine::Handle<engine::Button> btn_Home;
  engine::Handle<engine::Button> btn_Resume;

  void Awake() override;
  void OnDisable() override;
  void Update() override;  // the back key resumes

  void OnClickBtnResume();
  void OnClickBtnHome();
};
