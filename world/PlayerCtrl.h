#pragma once
// Owns the body of the current level: spawns it from the chosen skin's
// template, turns pointer drags into its shape, keeps the projector on what
// lies ahead on layer 9, and reports the level progress to the HUD.
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

#include <vector>

class Player;
class Structure;

class PlayerCtrl : public engine::Component {
 public:
  // What the projector looks for ahead of the body.
  static constexpr int kProjectorLayer = 9;
  static constexpr int kProjectorMask = 1 << kProjectorLayer;  // 512
  static constexpr float kProjectorDistance = 15.0f;
  // A drag is measured in pixels of the reference screen (game/ReferenceScreen.h),
  // so it shapes the body the same at every window size.
  static constexpr float kShiftPerPixel = 0.01f;

  engine::Handle<Player> curPlayer;
  engine::Handle<engine::Transform> projector;
  std::vector<engine::Handle<engine::GameObject>> playerTemplates;
  engine::Handle<engine::GameObject> curPlayerTemplate;

  void Awake() override;
  void OnDestroy() override;
  void Update() override;

  void OnLevelBegin();
  void OnGameStart();
  void EnterSpecialState();
  void ExitSpecialState();
  void ChangePlayer(int index);

  // The wall whose marker the projector rests on this frame, if any: the
  // hole a player sees ahead (the autoplayer reads it).
  Structure* AheadStructure() const;
  // The last ratio sent to the HUD.
  float LastProgress() const { return lastProgress_; }

 private:
  engine::GameObject* TemplateFor(int index) const;
  // True in the frame the screen's size changes, and at the first pointer
  // report after it: the drag's last height is then no measure to go from.
  bool DragScreenChanged();
  void UpdateProjector();
  void UpdateProgress();

  float curY = 0.0f;
  float lastY = 0.0f;
  float lastProgress_ = 0.0f;
  int dragScreenWidth_ = 0;
  int dragScreenHeight_ = 0;
  bool awaitingReport_ = false;
  engine::Handle<Structure> ahead_;
  int skinListener_ = 0;
};
