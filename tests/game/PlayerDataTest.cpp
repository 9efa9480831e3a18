/*
 * Checks what PlayerData keeps in memory, what it writes to PlayerPrefs and which events it
 * raises. Each test starts on an empty temp folder with its own prefs file, and Reopen stands in
 * for a restart of the game. The persistence tests change state through one instance, reopen, then
 * read through a new one, so the values seen have come back through the store. Fetch the instance
 * again after each Reopen; a pointer taken before it belongs to the old one.
 */
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/Const.h"
#include "game/PlayerData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

using engine::PlayerPrefs;
namespace fs = std::filesystem;

class PlayerDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running side by side apart; the folder is still cleared
    // first, as an earlier process may have had the same id.
    dir_ = fs::temp_directory_path() / ("mr-playerdata-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    Reopen();
  }
  void TearDown() override {
    // The instance goes first, then the store, and the folder last, once nothing is using it.
    PlayerData::ResetInstance();
    PlayerPrefs::Close();
    fs::remove_all(dir_);
  }
  // A new process: a fresh store over the same file and a fresh instance.
  void Reopen() {
    PlayerData::ResetInstance();
    PlayerPrefs::Close();
    PlayerPrefs::Open(dir_ / "prefs.json");
  }
  fs::path dir_;
};

TEST_F(PlayerDataTest, FirstStartUsesDefaults) {
  PlayerData* d = PlayerData::GetInstance();
  EXPECT_EQ(d->CurLevel, 1);
  EXPECT_EQ(d->Coin(), 0);
  EXPECT_EQ(d->CurSkinIndex(), 0);
  EXPECT_EQ(d->UnlockedSkinIndexs, (std::vector<int>{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(d->CurLevelLife(), 0);
  d->OnLevelBegin();
  EXPECT_EQ(d->CurLevelLife(), 3);
}

TEST_F(PlayerDataTest, CoinSetterIgnoresNegativesAndAlwaysNotifies) {
  PlayerData* d = PlayerData::GetInstance();
  std::vector<int> seen;
  d->OnCoinChangedEvent.Add([&](int v) { seen.push_back(v); });
  d->SetCoin(5);
  // The -1 changes nothing and raises no event, while the second 5 raises one although the balance
  // is already 5: hence {5, 5}.
  d->SetCoin(-1);
  d->SetCoin(5);
  EXPECT_EQ(d->Coin(), 5);
  EXPECT_EQ(seen, (std::vector<int>{5, 5}));
}

TEST_F(PlayerDataTest, UnlockingASkinPersistsSelectsAndSaves) {
  PlayerData* d = PlayerData::GetInstance();
  std::vector<int> selected;
  d->OnSkinSelectedEvent.Add([&](int v) { selected.push_back(v); });
  d->CurLevel = 4;
  d->SetCoin(120);
  d->UnlockSkin(7);
  EXPECT_EQ(selected, (std::vector<int>{7}));
  EXPECT_EQ(PlayerPrefs::GetInt("PLAYER_SKIN_7"), 1);
  ASSERT_TRUE(PlayerPrefs::Save());

  Reopen();
  PlayerData* again = PlayerData::GetInstance();
  EXPECT_EQ(again->CurSkinIndex(), 7);
  EXPECT_EQ(again->UnlockedSkinIndexs[7], 1);
  EXPECT_EQ(again->CurLevel, 4);
  EXPECT_EQ(again->Coin(), 120);
}

TEST_F(PlayerDataTest, EveryChangeOfTheBalanceReachesTheStoreAtOnce) {
  PlayerData* d = PlayerData::GetInstance();
  d->SetCoin(30);
  // Read from the store, not from Coin(), so a balance held only in memory would fail: 30, then
  // 31, then 181.
  EXPECT_EQ(PlayerPrefs::GetInt(Const::PLAYER_COIN, 0), 30);
  d->PickCoin();
  EXPECT_EQ(PlayerPrefs::GetInt(Const::PLAYER_COIN, 0), 31);
  d->AddCoin(150);
  EXPECT_EQ(PlayerPrefs::GetInt(Const::PLAYER_COIN, 0), 181);
  // Going to the background waits until it is on disk.
  engine::Engine::Instance().SetApplicationPaused(true);
  // The engine is one shared instance, so the pause is lifted again for what runs after it.
  engine::Engine::Instance().SetApplicationPaused(false);
  Reopen();
  EXPECT_EQ(PlayerData::GetInstance()->Coin(), 181);
}

TEST_F(PlayerDataTest, LevelBeginRestartsTheChaseCycleOnlyWhenComplete) {
  PlayerData* d = PlayerData::GetInstance();
  std::vector<int> raised;
  d->OnMaxChaseItemNumChangedEvent.Add([&](int v) { raised.push_back(v); });
  struct Case {
    int index;
    int after;
    size_t raises;
  };
  for (Case c : {Case{2, 2, 0}, Case{3, 0, 1}}) {
    // Emptied before the index is set, so an event raised by the setter itself would be counted
    // too.
    raised.clear();
    d->SetCurChaseItemIndex(c.index);
    d->DiamondNum = 4;
    d->Energy = 5;
    d->IsSpecialState = true;
    d->OnLevelBegin();
    EXPECT_EQ(d->CurChaseItemIndex(), c.after);
    EXPECT_EQ(raised.size(), c.raises);
    EXPECT_EQ(d->DiamondNum, 4);  // diamonds add up across levels
    EXPECT_EQ(d->Energy, 0);
    EXPECT_FALSE(d->IsSpecialState);
  }
}

// The drag hint's count: a save from before the hint has no key and reads as
// "not yet shown"; a count out of range is read as the nearest sensible one.
TEST_F(PlayerDataTest, TheDragHintCountReadsOldAndOddSaves) {
  struct Case {
    const char* save;
    int stored;  // -1000: the key is absent
    int read;
    bool due;
  };
  const Case cases[] = {
      {"an old save", -1000, 0, true}, {"one wall", 1, 1, true},   {"learnt", 3, 3, false},
      {"negative", -2, 0, true},       {"too many", 99, 3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.save);
    PlayerPrefs::SetInt(Const::PLAYER_CURLEVEL, 14);
    // The store carries over from row to row, so an absent key has to be made by deleting it.
    if (c.stored == -1000) PlayerPrefs::DeleteKey(Const::DRAG_HINT_WALLS);
    else PlayerPrefs::SetInt(Const::DRAG_HINT_WALLS, c.stored);
    PlayerPrefs::Save();
    Reopen();
    EXPECT_EQ(PlayerData::GetInstance()->DragHintWallsPassed(), c.read);
    EXPECT_EQ(PlayerData::GetInstance()->DragHintDue(), c.due);
  }
}

// Each shaped wall is stored at once, up to the count that ends the hint.
TEST_F(PlayerDataTest, ShapedWallsEndTheDragHintAndStaySo) {
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    // Asked before this round's wall is noted, so exactly i walls are stored. With the limit of 3
    // seen in the table above, rounds 3 and 4 note walls past the end and the count stays at 3.
    EXPECT_EQ(PlayerData::GetInstance()->DragHintDue(), i < Const::DragHintWalls);
    PlayerData::GetInstance()->NoteShapedWall();
    PlayerPrefs::Save();
    Reopen();  // nothing else saved: the note itself reached the store
    EXPECT_EQ(PlayerData::GetInstance()->DragHintWallsPassed(), std::min(i + 1, Const::DragHintWalls));
  }
  EXPECT_FALSE(PlayerData::GetInstance()->DragHintDue());
}
