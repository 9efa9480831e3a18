#pragma once
// The game's sounds, made in code when the game starts (nothing is loaded or
// shipped): each a short, distinct clip, and one calm music loop.
#include "engine/audio/AudioClip.h"

#include <string>
#include <vector>

struct SoundBank {
  static inline const std::string ButtonTap = "button_tap";
  static inline const std::string Coin = "coin";
  static inline const std::string Diamond = "diamond";
  static inline const std::string WallPass = "wall_pass";
  static inline const std::string WallHit = "wall_hit";
  static inline const std::string WallExplode = "wall_explode";
  static inline const std::string Stretch = "stretch";
  static inline const std::string SpecialStart = "special_start";
  static inline const std::string SpecialLoop = "special_loop";
  static inline const std::string ChaseCaught = "chase_caught";
  static inline const std::string LevelComplete = "level_complete";
  static inline const std::string RewardBank = "reward_bank";
  static inline const std::string Fall = "fall";
  static inline const std::string Revive = "revive";
  static inline const std::string Purchase = "purchase";
  static inline const std::string EggDrop = "egg_drop";
  static inline const std::string EggReveal = "egg_reveal";
  static inline const std::string EggRevealTop = "egg_reveal_top";
  static inline const std::string Music = "music";

  // Every name above, in this order.
  static const std::vector<std::string>& Names();
  // Makes every clip (about 8 ms on a desktop core).
  static std::vector<engine::AudioClip> Build();
  static engine::AudioClip Make(const std::string& name);
};
