#pragma once
// Lays reward levels: a start piece, 12 to 17 reward roads laid with coins,
// and a finish line; no walls, turns or bridges.
#include "track/LevelBuilder.h"

class RewardLevel : public LevelBuilder {
 public:
  std::vector<TemplateRef> rewardRoads;
  TemplateRef startTemplate;
  TemplateRef finishLine;

  void BuildLevel() override;

 protected:
  void InitData() override;
  engine::GameObject* GenerateSubFunc(engine::GameObject* templateObject) override;
  engine::GameObject* GenerateGround();
  engine::GameObject* GenerateFinishLine();
};
