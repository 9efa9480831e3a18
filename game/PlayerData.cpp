#include "game/PlayerData.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/Const.h"
#include "game/GameEvents.h"

#include <limits>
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
  if (CurLevel < 1) {
    engine::Log::Warn("saved {} was {}; playing level 1", Const::PLAYER_CURLEVEL, CurLevel);
    CurLevel = 1;
  }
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
    dragHintWalls = dragHintWalls < 0 ? 0 : Const::DragHintWalls;
  }
  pendingPayout_ = PlayerPrefs::GetInt(Const::PENDING_PAYOUT, 0);
  if (pendingPayout_ < 0) {
    engine::Log::Warn("saved {} was {}; nothing is pending", Const::PENDING_PAYOUT, pendingPayout_);
    pendingPayout_ = 0;
    PlayerPrefs::DeleteKey(Const::PENDING_PAYOUT);
  }
  maxChaseItemNum = 3;
  curChaseItemIndex = 0;
  UnlockedSkinIndexs.push_back(1);
  for (int i = 1; i < maxSkinNum; ++i) {
    UnlockedSkinIndexs.push_back(PlayerPrefs::GetInt(Const::PLAYER_SKIN + std::to_string(i), 0));
  }
  DropForeignSkinKeys();
  // Coins gained since the last save would be lost when the process ends
  // (a phone kills apps in the background): save on leaving, too. Added once
  // per process; the listeners reach whichever instance exists then.
  static bool listening = false;
  if (!listening) {
    listening = true;
    auto& engine = engine::Engine::Instance();
    engine.applicationPause.Add([](bool paused) {
      if (!paused || !Instance) return;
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

// Skin entries of skins that do not exist (a hand-edited or foreign file):
// nothing would ever read them.
void PlayerData::DropForeignSkinKeys() {
  std::string dropped;
  for (const std::string& key : PlayerPrefs::Keys()) {
    if (key.rfind(Const::PLAYER_SKIN, 0) != 0) continue;
    const std::string index = key.substr(Const::PLAYER_SKIN.size());
    bool known = false;
    for (int i = 0; i < maxSkinNum; ++i) known = known || index == std::to_string(i);
    if (known) continue;
    PlayerPrefs::DeleteKey(key);
    dropped += (dropped.empty() ? "" : ", ") + key;
  }
  if (!dropped.empty()) engine::Log::Warn("saved entries of skins outside 0..11 dropped: {}", dropped);
}

int PlayerData::Grown(int value, int amount, const std::string& what, bool& said) {
  int sum = 0;
  if (!__builtin_add_overflow(value, amount, &sum)) return sum;
  if (!said) {
    said = true;
    engine::Log::Warn("{} reached its largest value; it stays at {}", what, std::numeric_limits<int>::max());
  }
  return amount > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}

void PlayerData::SetCoin(int value) {
  if (value < 0) return;
  const int change = value - coin;
  coin = value;
  Save();  // what was paid for is on its way to the disk at the end of this frame
  // Raised before the balance is shown, so a listener that also reads the
  // balance sees both agree.
  if (change > 0) GameEvents::CoinsPaidOut.Invoke(change);
  else if (change < 0) GameEvents::CoinsSpent.Invoke(-change);
  OnCoinChangedEvent.Invoke(value);
}

void PlayerData::AddCoin(int amount) { SetCoin(Grown(coin, amount, Const::PLAYER_COIN, coinAtLimitSaid_)); }

void PlayerData::PickCoin() {
  coin = Grown(coin, 1, Const::PLAYER_COIN, coinAtLimitSaid_);
  Save();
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

bool PlayerData::BuySkin(int skinIndex, int price) {
  if (skinIndex < 0 || skinIndex >= static_cast<int>(UnlockedSkinIndexs.size()) || price < 0 || coin < price) {
    return false;
  }
  // Both values are in the store before anything is raised: nothing a
  // listener does can save one without the other.
  PlayerPrefs::SetInt(Const::PLAYER_SKIN + std::to_string(skinIndex), 1);
  int& owned = UnlockedSkinIndexs[static_cast<size_t>(skinIndex)];
  const bool isNew = owned == 0;
  owned = 1;
  SetCoin(coin - price);
  if (isNew) GameEvents::SkinUnlocked.Invoke(skinIndex);
  return true;
}

void PlayerData::KeepPendingPayout(int coins) {
  pendingPayout_ = coins > 0 ? coins : 0;
  if (pendingPayout_ > 0) PlayerPrefs::SetInt(Const::PENDING_PAYOUT, pendingPayout_);
  else PlayerPrefs::DeleteKey(Const::PENDING_PAYOUT);
}

void PlayerData::PayOutLevel(int coins) {
  // Cleared before the balance is stored and raised: both are in the store
  // before a listener could save either.
  KeepPendingPayout(0);
  AddCoin(coins);
}

void PlayerData::BankPendingPayout() {
  const int coins = pendingPayout_;
  if (coins <= 0) return;
  engine::Log::Info("the last game left its pay-out screen unpaid: {} coins banked", coins);
  PayOutLevel(coins);
}

void PlayerData::NoteShapedWall() {
  if (!DragHintDue()) return;
  ++dragHintWalls;
  PlayerPrefs::SetInt(Const::DRAG_HINT_WALLS, dragHintWalls);
}

void PlayerData::LevelFinish() {
  CurLevel = Grown(CurLevel, 1, Const::PLAYER_CURLEVEL, levelAtLimitSaid_);
  Save();
}
