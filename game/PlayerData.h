#pragma once
// The player's state for the whole process: progress read from and written
// to the preference store at fixed moments, and the current level's values.
#include "engine/core/Event.h"
#include "game/Const.h"

#include <memory>
#include <vector>

using OnIntegerValueChangedHandler = engine::Event<int>;

class PlayerData {
 public:
  static constexpr int maxSkinNum = 12;

  // Created on first use; reads the preferences then.
  static PlayerData* GetInstance();
  // Tests: forget the instance so the next GetInstance reads the store again.
  static void ResetInstance();
  ~PlayerData();

  OnIntegerValueChangedHandler OnSkinSelectedEvent;
  OnIntegerValueChangedHandler OnCoinChangedEvent;
  OnIntegerValueChangedHandler OnMaxChaseItemNumChangedEvent;
  OnIntegerValueChangedHandler OnCurColledctedChaseItemIdChangedEvent;

  int CurLevel = 1;

  int Coin() const { return coin; }
  // A negative balance is ignored: nothing stored, nothing raised. Any other
  // change is a pay-out or a purchase (GameEvents::CoinsPaidOut, CoinsSpent).
  void SetCoin(int value);
  // One coin from the track: raised as picked (by the body), not paid out.
  void PickCoin();

  int CurLevelCoin = 0;
  float CurLevelPathLength = 0.0f;
  int Energy = 0;
  bool IsSpecialState = false;

  int CurLevelLife() const { return curLevelLife; }
  void SetCurLevelLife(int value) { curLevelLife = value; }

  int CurSkinIndex() const { return curSkinIndex; }
  // Raises OnSkinSelectedEvent, then saves.
  void SetCurSkinIndex(int value);

  std::vector<int> UnlockedSkinIndexs;

  int MaxChaseItemNum() const { return maxChaseItemNum; }
  void SetMaxChaseItemNum(int value);
  int CurChaseItemIndex() const { return curChaseItemIndex; }
  void SetCurChaseItemIndex(int value) { curChaseItemIndex = value; }
  int CurColledctedChaseItemId() const { return curColledctedChaseItemId; }
  void SetCurColledctedChaseItemId(int value);

  int DiamondNum = 0;

  // The drag hint shows until the player has shaped the body through
  // Const::DragHintWalls walls; each such wall is stored at once.
  bool DragHintDue() const { return dragHintWalls < Const::DragHintWalls; }
  int DragHintWallsPassed() const { return dragHintWalls; }
  void NoteShapedWall();

  void ResetChaseItemNum();
  void OnLevelBegin();
  void Save();
  void UnlockSkin(int skinIndex);
  void AddCoinInLevel(int coinNum) { CurLevelCoin += coinNum; }
  void LevelFinish();

 private:
  PlayerData();

  int coin = 0;
  int curLevelLife = 0;
  int curSkinIndex = 0;
  int maxChaseItemNum = 3;
  int curChaseItemIndex = 0;
  int curColledctedChaseItemId = 0;
  int dragHintWalls = 0;

  static std::unique_ptr<PlayerData> Instance;
};
