#pragma once
// Shows and hides the game's panels (direct children of this object) by name.
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

#include <string>

class UIManager : public engine::Component {
 public:
  static inline engine::Handle<UIManager> Instance;

  void Awake() override { Instance = this; }
  // Changes exactly the named panel; a visible panel shown again is left alone.
  void ShowPanel(const std::string& panel, bool show);
  // Whether the named panel is up (false for a name that is no panel).
  bool IsShown(const std::string& panel) const;
};
