#pragma once
// Lays normal levels: a start piece, 6 to 17 wall segments (each maybe after
// a straight and a bridge), up to two turns, and the finish line.
#include "track/LevelBuilder.h"

class SubstanceManager : public LevelBuilder {
 public:
  TemplateRef startTemplate;
  TemplateRef straightTemplate;
  std::vector<TemplateRef> groundTemplates;
  std::vector<TemplateRef> structureTemplates;
  std::vector<TemplateRef> bridgeTemplates;
  TemplateRef finishLineTemplate;
  std::vector<TemplateRef> turnTemplates;  // 0: left turn, 1: right turn

  void BuildLevel() override;
  bool IsLeft() const { return isLeft; }

 protected:
  void InitData() override;
  engine::GameObject* GenerateSubFunc(engine::GameObject* templateObject) override;

  engine::GameObject* GenerateStraight();
  engine::GameObject* GenerateBridge();
  engine::GameObject* GenerateTurn();
  engine::GameObject* GenerateGround();
  engine::GameObject* GenerateFinishLine();

 private:
  bool isLeft = false;
};
