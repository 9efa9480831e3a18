#pragma once
// The egg machine: a pool of nine prizes (eight coin amounts and the top
// prize, a locked rare skin, never among the first three), a pile of eggs
// that settle under 2D physics, and the laying of one egg per draw.
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/tween/Sequence.h"
#include "ui/screens/PrizePool.h"

#include <vector>

class SkinPanel;

class PrizeMachine : public engine::Component {
 public:
  // The coin prizes of a showing; one of them gives way to the top prize.
  static inline const std::vector<int> kPrizeList{15, 45, 60, 10, 30, 50, 10, 30, 50};
  static constexpr int kFirstTopPrizeSlot = 3;  // the top prize never comes in the first three draws
  static constexpr int kTopPrize = 0;
  static constexpr float kDropY = -810.0f;
  static constexpr float kDropTime = 0.5f;
  static constexpr float kCentreAt = 0.1f;
  static constexpr float kCentreTime = 0.1f;
  static constexpr float kRevealPause = 0.3f;

  PrizePool<int> eggs;
  engine::Handle<engine::GameObject> eggsTemplate;  // a container of eggs, each with a Rigidbody2D
  engine::Handle<engine::GameObject> topPrize;      // the shop cell's look of the top-prize skin, or none
  int lockedSkinIndex = 0;
  // The coin amount the top prize pushed out of this showing's pool: paid
  // instead when no rare skin was left to give.
  int replacedPrize = 0;

  // Rebuilds the pool, the top prize and the egg pile for a showing.
  void Init();
  // Draws the next prize into `num` and lays the lowest egg; the caller
  // attaches what follows to the returned sequence. None when the pool or
  // the pile is empty (num is then left alone).
  engine::SequencePtr LayAnEgg(int& num);

  bool HasTopPrize() const { return static_cast<bool>(topPrize); }
  engine::Transform* eggPile() const { return curEggs.get(); }

 private:
  bool IsLaying(const engine::GameObject* egg) const;

  engine::Handle<engine::Transform> curEggs;
  // Eggs whose drop has begun and not yet ended, so that a quick next draw
  // takes another one.
  std::vector<engine::Handle<engine::GameObject>> laying_;
  engine::Handle<SkinPanel> skinPanel;
};
