#pragma once
// The track pieces of both level builders, built as templates.
//
// Every piece's walking surface lies at its root's height; the track is
// TrackWidth wide, centred on the piece's own x = 0, and runs along the
// piece's +z. Straight pieces carry their ground as child 0, turned so that
// the ground mesh's own y axis runs along the track.
#include "engine/core/GameObject.h"

#include <vector>

class SubstanceManager;
class RewardLevel;

namespace track_templates {
inline constexpr float TrackWidth = 3.0f;
inline constexpr float GroundTop = 0.23f;  // ground child origin below the surface
}  // namespace track_templates

struct TrackTemplates {
  engine::GameObject* startTemplate = nullptr;
  engine::GameObject* straightTemplate = nullptr;
  std::vector<engine::GameObject*> groundTemplates;
  std::vector<engine::GameObject*> bridgeTemplates;
  engine::GameObject* finishLineTemplate = nullptr;
  std::vector<engine::GameObject*> turnTemplates;  // left, right
  engine::GameObject* rewardStartTemplate = nullptr;
  std::vector<engine::GameObject*> rewardRoads;
  engine::GameObject* rewardFinishLine = nullptr;
  engine::GameObject* coinTemplate = nullptr;
  engine::GameObject* diamondTemplate = nullptr;
};

TrackTemplates BuildTrackTemplates();

// Hands the pieces to the builders. Walls come from the world templates.
void WireTrackTemplates(const TrackTemplates& t, SubstanceManager* normal, RewardLevel* reward);
