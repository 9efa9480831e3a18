#pragma once
// The game's sounds, made in code when the game starts (nothing is loaded or
// shipped): each a short, distinct clip, and one calm music loop.
#include "engine/audio/AudioClip.h"

#include <string>
#include <vector>

struct SoundBank {
  static inline const std::string kButtonTap = "button_tap";
  static inline const std::string kCoin = "coin";
  static inline const std::string kDiamond = "diamond";
  static inline const std::string kWallPass = "wall_pass";
  static inline const std::string kWallHit = "wall_hit";
  static inline const std::string kWallExplode = "wall_explode";
  static inline const std::string kStretch = "stretch";
  static inline const std::string kSpecialStart = "special_start";
  static inline const std::string kSpecialLoop = "special_loop";
  static inline const std::string kChaseCaught = "chase_caught";
  static inline const std::string kLevelComplete = "level_complete";
  static inline const std::string kRewardBank = "reward_bank";
  static inline const std::string kFall = "fall";
  static inline const std::string kRevive = "revive";
  static inline const std::string kPurchase = "purchase";
  static inline const std::string kEggDrop = "egg_drop";
  static inline const std::string kEggReveal = "egg_reveal";
  static inline const std::string kEggRevealTop = "egg_reveal_top";
  static inline const std::string kMusic = "music";

  // Every name above, in this order.
  static const std::vector<std::string>& Names();
  // Makes every clip (about 8 ms on a desktop core).
  static std::vector<engine::AudioClip> Build();
  static engine::AudioClip Make(const std::string& name);
};
