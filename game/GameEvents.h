#pragma once
// What the game did, raised where it happens, for whoever keeps count or
// answers with a look or a sound: the run report, the game's sounds
// (world/GameAudio listens to most of them), the HUD (the finish takes the
// bonus ribbon down) and tests. A raise with no listener costs next to nothing.
#include "engine/core/Event.h"

#include <string>

struct GameEvents {
  // A level was laid and is waiting for its first tap; how long that took.
  static inline engine::Event<int /*level*/, float /*buildMs*/> LevelBegun;
  // The finish line was crossed and the hop ended (`reward`: a reward level).
  static inline engine::Event<int /*level*/, bool /*reward*/> LevelFinished;
  // The run stopped short of the finish: the body fell off the track.
  static inline engine::Event<int /*level*/> LevelFailed;
  static inline engine::Event<> Revived;
  static inline engine::Event<> SpecialStateEntered;

  // A wall's volume was left with no block touched.
  static inline engine::Event<> WallPassedClean;
  // The body ran into a wall and was thrown back.
  static inline engine::Event<> WallHit;
  // A wall was blown apart (once per wall, however often it is pushed).
  static inline engine::Event<> WallExploded;

  // One coin from the track; a reward level's go to its own purse first.
  static inline engine::Event<bool /*rewardLevel*/> CoinPicked;
  static inline engine::Event<> DiamondPicked;
  static inline engine::Event<int /*id*/> ChaseItemCaught;

  // A panel that was hidden came up.
  static inline engine::Event<const std::string& /*panel*/> PanelShown;

  // Balance changes other than a coin picked on the track: pay-outs, prizes,
  // refunds and purchases. PlayerData::SetCoin raises them, so the screens
  // that pay or charge need not (and must not, or they count twice).
  static inline engine::Event<int /*coins*/> CoinsPaidOut;
  static inline engine::Event<int /*coins*/> CoinsSpent;

  // A reward level's coins were banked into the balance (the sum banked).
  static inline engine::Event<int /*coins*/> RewardLevelBanked;
  // The prize machine let an egg go; the egg opened on its prize (coins, or
  // the top prize: a skin).
  static inline engine::Event<> EggLaid;
  static inline engine::Event<int /*coins*/, bool /*topPrize*/> PrizeRevealed;

  // A skin that was locked is now owned; a skin was put on.
  static inline engine::Event<int /*skin*/> SkinUnlocked;
  static inline engine::Event<int /*skin*/> SkinSelected;
};
