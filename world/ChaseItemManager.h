#pragma once
// Keeps the cycle of three chase characters drawn from the scene's set and
// places the next uncaught one at each normal level begin.
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

#include <vector>

class ChaseItem;

class ChaseItemManager : public engine::Component {
 public:
  std::vector<engine::Handle<engine::GameObject>> chaseItems;
  // The current cycle, in placing order (the level-complete screen reads it).
  static inline std::vector<engine::Handle<engine::GameObject>> curItems;
  engine::Handle<ChaseItem> curItem;

  void Awake() override;
  void OnDestroy() override;

  void GetNewThreeOrFourItems(int num);
  void OnLevelBegin();
  void OnGameStart();

 private:
  int cycleListener_ = 0;
};
