#pragma once
// The restart offer after a fall: the same level begins again.
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace engine {
class Button;
}

class RestartPanel : public engine::Component {
 public:
  engine::Handle<engine::Button> btn_Restart;

  void Awake() override;

  void OnClick_BtnRestart();
};
