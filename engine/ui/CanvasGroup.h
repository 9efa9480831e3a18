#pragma once
// Settings for a whole subtree: its alpha multiplies every graphic below,
// `interactable` off disables the buttons below, `blocksRaycasts` off lets
// the pointer pass through to whatever lies underneath.
#include "engine/core/Component.h"

namespace engine {

class CanvasGroup : public Component {
 public:
  float alpha() const { return alpha_; }
  void SetAlpha(float alpha);
  bool interactable() const { return interactable_; }
  void SetInteractable(bool on);
  bool blocksRaycasts() const { return blocksRaycasts_; }
  void SetBlocksRaycasts(bool on);
  // The groups above this one do not apply below it.
  bool ignoreParentGroups() const { return ignoreParentGroups_; }
  void SetIgnoreParentGroups(bool on);

  // Whether the groups above `object` (itself included) let it be used.
  static bool AllowsInteraction(const GameObject* object);

  void OnEnable() override;
  void OnDisable() override;

 private:
  float alpha_ = 1.0f;
  bool interactable_ = true;
  bool blocksRaycasts_ = true;
  bool ignoreParentGroups_ = false;
};

}  // namespace engine
