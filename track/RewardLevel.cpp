/*
 * Chains a reward track by placing each piece at curPos and then moving curPos to that piece's end
 * point, so the order of the calls is the order along the track.
 */
#include "track/RewardLevel.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "track/Substance.h"

using namespace engine;

void RewardLevel::InitData() {
  maxStructureNum = Random::Range(12, 18);
  curPos = Vector3(0.0f, 0.0f, -3.0f);
}

GameObject* RewardLevel::GenerateSubFunc(GameObject* templateObject) {
  if (templateObject == nullptr) {
    Log::Error("RewardLevel: a track template is missing");
    return nullptr;
  }
  GameObject* piece = Instantiate(templateObject, curPos, Quaternion::identity(), transform());
  // A piece without a Substance leaves curPos alone, so the next piece lands on the same spot.
  if (auto* substance = piece->GetComponent<Substance>()) {
    Log::Info("{}", substance->Describe());
    curPos = substance->GetEndPos();
  }
  return piece;
}

GameObject* RewardLevel::GenerateGround() {
  if (rewardRoads.empty()) return nullptr;
  return GenerateSubFunc(
      rewardRoads[static_cast<size_t>(Random::Range(0, static_cast<int>(rewardRoads.size())))].get());
}

GameObject* RewardLevel::GenerateFinishLine() { return GenerateSubFunc(finishLine.get()); }

void RewardLevel::BuildLevel() {
  // The base step goes first, since it resets the state that the pieces below are laid from.
  LevelBuilder::BuildLevel();
  GenerateSubFunc(startTemplate.get());
  for (int i = 0; i < maxStructureNum; ++i) GenerateGround();
  GenerateFinishLine();
}
