#pragma once
// Runs the level life cycle: begins each level, starts the run on the first
// tap, finishes or fails it, revives, turns wall passes into energy and
// energy into the special state, and pays out rewarded videos.
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

#include <string>

class PlayerCtrl;
class CameraCtrl;
class LevelBuilder;
class ChaseItemManager;

class GameController : public engine::Component {
 public:
  static inline engine::Handle<GameController> Instance;

  bool hasStart = false;  // the run is live
  engine::Handle<PlayerCtrl> playerCtrl;
  engine::Handle<CameraCtrl> cameraCtrl;
  engine::Handle<LevelBuilder> levelBuilder;
  engine::Handle<ChaseItemManager> chaseItemManager;
  engine::Handle<engine::GameObject> rewarBG;
  engine::Handle<engine::Transform> SpecialBGTrans;
  bool canControl = false;  // the player controller may take a new press

  engine::Event<> DiamondReward;
  engine::Event<> QuitupleCoinReward;
  engine::Event<> RewardLevelQuitupleCoins;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void NextLevel();
  enum class Type { SubstanceManager, RewardLevel };
  void SetLevelType(Type type);
  bool IsRewardLevel() const;
  // The body is running and the player plays: not on a screen between runs,
  // not paused. The screen is kept on for as long as this holds.
  bool IsRunLive() const;
  // Running or in the start hop that leads into the run, paused or not: what
  // must not go on by itself after the player was taken away.
  bool IsRunUnderWay() const { return hasStart || startRoutine_ != 0; }
  void GameStart();
  void LevelFinish();
  void Fail();
  void GetReward(const std::string& id, const std::string& rewardType, float value);
  void Revive();
  void AddEnergy();
  void EnterSpecialTime();
  void ExitSpecialTime();

 private:
  engine::Routine StartAfterHop();
  void EndStartHop();
  int rewardListener_ = 0;
  int startRoutine_ = 0;  // the start hop's wait, while it runs
};
