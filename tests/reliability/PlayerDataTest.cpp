// What the game itself makes of a hand-edited save, in process: a negative
// balance is never shown.
#include "engine/prefs/PlayerPrefs.h"
#include "game/PlayerData.h"
#include "tests/reliability/Child.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

using engine::PlayerPrefs;
using namespace reliability;

namespace {

class SavedPlayer : public ::testing::Test {
 protected:
  TempFolder dir_{"player"};
  void TearDown() override {
    PlayerData::ResetInstance();
    PlayerPrefs::Close();
  }
  PlayerData* Load(const std::string& prefs) {
    // Let go of the last store first: closing it flushes over the file.
    PlayerData::ResetInstance();
    PlayerPrefs::Close();
    WriteFile(dir_.path() / "prefs.json", prefs);
    PlayerPrefs::Open(dir_.path() / "prefs.json");
    return PlayerData::GetInstance();
  }
};

TEST_F(SavedPlayer, NegativeCoinsReadAsZero) {
  for (int stored : {-1, -50, INT_MIN}) {
    PlayerData* data = Load(R"({"PLAYER_CURLEVEL": 4, "PLAYER_COIN": )" + std::to_string(stored) + "}");
    EXPECT_EQ(data->Coin(), 0) << stored;
    EXPECT_EQ(data->CurLevel, 4);
    data->Save();
    EXPECT_EQ(PlayerPrefs::GetInt("PLAYER_COIN", -1), 0) << "the mended balance is what gets saved";
  }
}

TEST_F(SavedPlayer, GoodCoinsAreKept) {
  EXPECT_EQ(Load(R"({"PLAYER_COIN": 2147483647})")->Coin(), INT_MAX);
  EXPECT_EQ(Load(R"({"PLAYER_COIN": 0})")->Coin(), 0);
}

}  // namespace
