#pragma once
// Lays a level's track from template pieces under this object. Each build
// first removes the previous level's pieces.
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/math/Vector3.h"

#include <vector>

class LevelBuilder : public engine::Component {
 public:
  // Removes the old pieces (at the end of this frame) and resets the state;
  // builders lay the new track after it, within the same frame.
  virtual void BuildLevel();

  const engine::Vector3& GetCurPos() const { return curPos; }
  int GetMaxStructureNum() const { return maxStructureNum; }

 protected:
  virtual void InitData() = 0;
  virtual engine::GameObject* GenerateSubFunc(engine::GameObject* templateObject) = 0;

  engine::Vector3 curPos{0.0f, 0.0f, -3.0f};
  int maxStructureNum = 0;
};

using TemplateRef = engine::Handle<engine::GameObject>;
