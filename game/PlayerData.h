#pragma once
// The player's state for the whole process: progress read from the
// preference store, and written back (queued for the disk within the frame)
// whenever the level, the balance or the skins change; and the current
// level's values.
#include "engine/core/Event.h"
#include "game/Const.h"

#include <memory>
#include <string>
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
  // change is a pay-out or a purchase (GameEvents::CoinsPaidOut, CoinsSpent),
  // and is saved at once.
  void SetCoin(int value);
  // A pay-out of `amount` coins; the balance stops at the largest integer.
  void AddCoin(int amount);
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

  // The coins the open pay-out screen pays by its plain claim, kept in the
  // store with the level it follows until it pays, so that leaving the game
  // there (a quit, a kill, a phone ending it) loses nothing: the next start
  // banks it. Paying clears it in the same change, so nothing is paid twice.
  int PendingPayout() const { return pendingPayout_; }
  void KeepPendingPayout(int coins);
  // The pay-out screen pays `coins` (once, or fivefold after a video).
  void PayOutLevel(int coins);
  // The game's start: what the last game's pay-out screen left unpaid.
  void BankPendingPayout();

  void ResetChaseItemNum();
  void OnLevelBegin();
  void Save();
  void UnlockSkin(int skinIndex);
  // A purchase: the skin becomes the player's and the price leaves the
  // balance in one change of the store, so a game ended at any moment after
  // (killed, closed in the background) keeps both or neither. Selecting the
  // skin is left to the caller. False, and nothing changed, when the balance
  // is short or the skin does not exist.
  bool BuySkin(int skinIndex, int price);
  void AddCoinInLevel(int coinNum) { CurLevelCoin += coinNum; }
  void LevelFinish();

 private:
  PlayerData();
  // `value` + `amount`, held at the largest integer (said once, in `said`).
  static int Grown(int value, int amount, const std::string& what, bool& said);
  void DropForeignSkinKeys();

  int coin = 0;
  int curLevelLife = 0;
  int curSkinIndex = 0;
  int maxChaseItemNum = 3;
  int curChaseItemIndex = 0;
  int curColledctedChaseItemId = 0;
  bool levelAtLimitSaid_ = false;
  bool coinAtLimitSaid_ = false;
  int dragHintWalls = 0;
  int pendingPayout_ = 0;

  static std::unique_ptr<PlayerData> Instance;
};
