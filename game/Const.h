#pragma once
// Fixed values shared by the game flow: preference keys, reward kinds, the
// special state's length and the camera poses.
#include "engine/math/Vector3.h"

#include <string>

struct Const {
  static inline const engine::Vector3 CAMERA_FOLLOW_PLAYER_POS{2.4f, 3.11f, -9.0f};
  static inline const engine::Vector3 CAMERA_FOLLOW_PLAYER_ROT{15.0f, -15.0f, 0.0f};
  static inline const engine::Vector3 CAMERA_START_POS{6.19f, 2.92f, -8.0f};
  static inline const engine::Vector3 CAMERA_START_ROT{15.0f, -40.0f, 0.0f};

  static constexpr float SpecialTime = 8.0f;
  static constexpr int LifeNumPerLevel = 3;

  static inline const std::string PLAYER_CURLEVEL = "PLAYER_CURLEVEL";
  static inline const std::string PLAYER_COIN = "PLAYER_COIN";
  static inline const std::string CURRENT_PLAYER_SKIN_INDEX = "CURRENT_PLAYER_SKIN_INDEX";
  static inline const std::string PLAYER_SKIN = "PLAYER_SKIN_";
  // Walls passed with a shaped body while the drag hint was due; a save
  // without it (any save from before the hint) reads 0: not yet shown.
  static inline const std::string DRAG_HINT_WALLS = "DRAG_HINT_WALLS";
  static constexpr int DragHintWalls = 3;
  // What a level's pay-out screen pays by its plain claim, from the frame it
  // opens (the level number is saved in that frame) until it pays; a save
  // without it has nothing pending.
  static inline const std::string PENDING_PAYOUT = "PENDING_PAYOUT";

  static inline const std::string REWARD_REVIVE = "REWARD_REVIVE";
  static inline const std::string REWARD_GET150COIN = "REWARD_GET150COIN";
  static inline const std::string REWARD_GETDIAMONDS = "REWARD_GETDIAMONDS";
  static inline const std::string REWARD_GETQUITUPLECOIN = "REWARD_GETQUITUPLECOIN";
  static inline const std::string REWARD_GET_REWARDLEVEL_QUITUPLECOINS = "REWARD_GET_REWARDLEVEL_QUITUPLECOINS";
};
