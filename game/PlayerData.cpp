/*
 * Keeps the player's progress in memory and mirrors part of it to the preference store. The
 * constructor loads the saved values and corrects bad ones; the setters change a field and then
 * raise its event, so listeners read the new value. Level, coins and current skin reach the store
 * through Save, while owned skins and the drag hint count are written as they change. OnLevelBegin
 * clears the per-level values.
 */
#include "game/PlayerData.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/Const.h"
#include "game/GameEvents.h"

#include <string>

using engine::PlayerPrefs;

std::unique_ptr<PlayerData> PlayerData::Instance;

PlayerData* PlayerData::GetInstance() {
  if (!Instance) Instance.reset(new PlayerData());
  return Instance.get();
}

void PlayerData::ResetInstance() { Instance.reset(); }

PlayerData::PlayerData() {
  CurLevel = PlayerPrefs::GetInt(Const::PLAYER_CURLEVEL, 1);
  coin = PlayerPrefs::GetInt(Const::PLAYER_COIN, 0);
  if (coin < 0) {
    // Only a hand-edited or foreign file holds this; a balance below zero is never shown.
    engine::Log::Warn("saved {} was {}; starting from 0 coins", Const::PLAYER_COIN, coin);
    coin = 0;
  }
  curSkinIndex = PlayerPrefs::GetInt(Const::CURRENT_PLAYER_SKIN_INDEX, 0);
  dragHintWalls = PlayerPrefs::GetInt(Const::DRAG_HINT_WALLS, 0);
  if (dragHintWalls < 0 || dragHintWalls > Const::DragHintWalls) {
    engine::Log::Warn("saved {} was {}; read as {}", Const::DRAG_HINT_WALLS, dragHintWalls,
                      dragHintWalls < 0 ? 0 : Const::DragHintWalls);
    // Corrected in memory only: -2 becomes 0, and a count past the limit becomes the limit, which
    // keeps the hint off.
    dragHintWalls = dragHintWalls < 0 ? 0 : Const::DragHintWalls;
  }
  maxChaseItemNum = 3;
  curChaseItemIndex = 0;
  // Skin 0 is owned without asking the store. Pushing it first makes each index equal its skin
  // number, 0 to 11.
  UnlockedSkinIndexs.push_back(1);
  for (int i = 1; i < maxSkinNum; ++i) {
    UnlockedSkinIndexs.push_back(PlayerPrefs::GetInt(Const::PLAYER_SKIN + std::to_string(i), 0));
  }
  // Coins gained since the last save would be lost when the process ends
  // (a phone kills apps in the background): save on leaving, too. Added once
  // per process; the listeners reach whichever instance exists then.
  static bool listening = false;
  if (!listening) {
    listening = true;
    auto& engine = engine::Engine::Instance();
    engine.applicationPause.Add([](bool paused) {
      if (!paused || !Instance) return;
      // Save copies the fields into the preferences; flushing before it would leave out the coins
      // gained since the last Save.
      Instance->Save();
      PlayerPrefs::Save();
    });
    engine.applicationQuit.Add([] {
      if (!Instance) return;
      Instance->Save();
      PlayerPrefs::Save();
    });
  }
}

PlayerData::~PlayerData() = default;

void PlayerData::SetCoin(int value) {
  if (value < 0) return;
  // Taken before coin is overwritten: 50 to 80 pays out 30, 50 to 20 spends 30. An equal value
  // raises only OnCoinChangedEvent.
  const int change = value - coin;
  coin = value;
  // Raised before the balance is shown, so a listener that also reads the
  // balance sees both agree.
  if (change > 0) GameEvents::CoinsPaidOut.Invoke(change);
  else if (change < 0) GameEvents::CoinsSpent.Invoke(-change);
  OnCoinChangedEvent.Invoke(value);
}

void PlayerData::PickCoin() {
  coin += 1;
  OnCoinChangedEvent.Invoke(coin);
}

void PlayerData::SetCurSkinIndex(int value) {
  curSkinIndex = value;
  GameEvents::SkinSelected.Invoke(value);
  OnSkinSelectedEvent.Invoke(value);
  Save();
}

void PlayerData::SetMaxChaseItemNum(int value) {
  maxChaseItemNum = value;
  OnMaxChaseItemNumChangedEvent.Invoke(value);
}

void PlayerData::SetCurColledctedChaseItemId(int value) {
  curColledctedChaseItemId = value;
  OnCurColledctedChaseItemIdChangedEvent.Invoke(value);
}

void PlayerData::ResetChaseItemNum() {
  maxChaseItemNum = 3;
  curChaseItemIndex = 0;
  OnMaxChaseItemNumChangedEvent.Invoke(3);
}

void PlayerData::OnLevelBegin() {
  Energy = 0;
  IsSpecialState = false;
  CurLevelCoin = 0;
  curLevelLife = Const::LifeNumPerLevel;
  // With a maximum of 3, indices 0 to 2 carry over to the next level; 3 starts again at 0.
  if (curChaseItemIndex > maxChaseItemNum - 1) ResetChaseItemNum();
}

void PlayerData::Save() {
  PlayerPrefs::SetInt(Const::PLAYER_CURLEVEL, CurLevel);
  PlayerPrefs::SetInt(Const::PLAYER_COIN, coin);
  PlayerPrefs::SetInt(Const::CURRENT_PLAYER_SKIN_INDEX, curSkinIndex);
}

void PlayerData::UnlockSkin(int skinIndex) {
  PlayerPrefs::SetInt(Const::PLAYER_SKIN + std::to_string(skinIndex), 1);
  if (skinIndex >= 0 && skinIndex < static_cast<int>(UnlockedSkinIndexs.size())) {
    int& owned = UnlockedSkinIndexs[static_cast<size_t>(skinIndex)];
    // Raised only on the change from 0, so unlocking an owned skin again just puts it on.
    if (owned == 0) GameEvents::SkinUnlocked.Invoke(skinIndex);
    owned = 1;
  }
  SetCurSkinIndex(skinIndex);
}

void PlayerData::NoteShapedWall() {
  if (!DragHintDue()) return;
  ++dragHintWalls;
  PlayerPrefs::SetInt(Const::DRAG_HINT_WALLS, dragHintWalls);
}

void PlayerData::LevelFinish() {
  // Raised before saving, so the store holds the next level to play.
  CurLevel += 1;
  Save();
}
