/*
 * Lays a level as a chain: each piece is placed at curPos with the heading held in isLeft, then
 * curPos moves to the piece's end. BuildLevel drives the chain, rolling for the optional pieces
 * and switching the heading at turns. The path length goes to PlayerData before the finish line is
 * laid, so it leaves that piece out.
 */
#include "track/SubstanceManager.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/PlayerData.h"
#include "track/Substance.h"

#include <cmath>

using namespace engine;

namespace {

GameObject* Pick(const std::vector<TemplateRef>& list) {
  if (list.empty()) return nullptr;
  return list[static_cast<size_t>(Random::Range(0, static_cast<int>(list.size())))].get();
}

}  // namespace

void SubstanceManager::InitData() {
  maxStructureNum = Random::Range(6, 18);
  isLeft = false;
  curPos = Vector3(0.0f, 0.0f, -3.0f);
}

GameObject* SubstanceManager::GenerateSubFunc(GameObject* templateObject) {
  if (templateObject == nullptr) {
    Log::Error("SubstanceManager: a track template is missing");
    return nullptr;
  }
  // The heading is absolute, not relative to the last piece: +z normally, -x after a left turn.
  Quaternion rotation = isLeft ? Quaternion::Euler(0.0f, -90.0f, 0.0f) : Quaternion::identity();
  GameObject* piece = Instantiate(templateObject, curPos, rotation, transform());
  if (auto* substance = piece->GetComponent<Substance>()) curPos = substance->GetEndPos();
  return piece;
}

GameObject* SubstanceManager::GenerateStraight() { return GenerateSubFunc(straightTemplate.get()); }

GameObject* SubstanceManager::GenerateBridge() { return GenerateSubFunc(Pick(bridgeTemplates)); }

GameObject* SubstanceManager::GenerateTurn() {
  GameObject* turn = nullptr;
  size_t index = isLeft ? 1 : 0;
  if (index < turnTemplates.size()) turn = GenerateSubFunc(turnTemplates[index].get());
  // Flipped only after placing, so the turn piece itself still has the incoming heading.
  isLeft = !isLeft;
  return turn;
}

GameObject* SubstanceManager::GenerateGround() {
  GameObject* ground = GenerateSubFunc(Pick(groundTemplates));
  GameObject* wall = Pick(structureTemplates);
  if (ground != nullptr && wall != nullptr) {
    // One unit into the piece, turned with it: made in place,
    // so its blocks enter the physics world once.
    Transform* piece = ground->transform();
    Instantiate(wall, piece->TransformPoint(Vector3(0.0f, 0.0f, 1.0f)),
                piece->rotation() * wall->transform()->localRotation(), piece);
  }
  return ground;
}

GameObject* SubstanceManager::GenerateFinishLine() {
  GameObject* line = GenerateSubFunc(finishLineTemplate.get());
  int r = Random::Range(0, 100);
  // r runs from 0 to 99, so the diamond is hidden on 30 percent of finish lines.
  if (line != nullptr && r < 30) {
    if (Transform* diamond = line->transform()->Find("Diamond")) diamond->gameObject()->SetActive(false);
  }
  return line;
}

void SubstanceManager::BuildLevel() {
  LevelBuilder::BuildLevel();
  GenerateSubFunc(startTemplate.get());
  for (int i = 0; i < maxStructureNum; ++i) {
    if (i == 8) {
      // Only levels of 16 or 17 segments get this second turn; 9 to 15 get just the one at i == 4.
      if (maxStructureNum > 15) {
        GenerateTurn();
        // The right turn has just added 5.25 to x, so this leaves a net step of -5.25.
        curPos = curPos - Vector3(10.5f, 0.0f, 0.0f);
      }
    } else if (i == 4 && maxStructureNum > 8) {
      GenerateTurn();
    }
    // Draws 1 to 9, so each optional piece has a 5 in 9 chance, rolled separately.
    if (Random::Range(1, 10) <= 5) GenerateStraight();
    if (Random::Range(1, 10) <= 5) GenerateBridge();
    GenerateGround();
  }
  // The legs run along x or z, so the two distances add up: an end at (-80, 0, 60) gives 140.
  PlayerData::GetInstance()->CurLevelPathLength = std::fabs(curPos.x) + std::fabs(curPos.z);
  GenerateFinishLine();
}
