// What the game itself makes of a hand-edited save, in process: a negative
// balance is never shown, numbers at their limits stop there, and entries of
// levels and skins that cannot be are mended with one line.
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/PlayerData.h"
#include "tests/reliability/Child.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

using engine::PlayerPrefs;
using namespace reliability;

namespace {

// Feeds hand-written prefs JSON to the player data, then checks both the values held in memory and
// what ends up in the store. Each test goes through Load, which writes the file, opens it as the
// prefs store and asks for a new PlayerData, so one test can go through several saves in a row.
// The player data and the store are shared by the whole process, so TearDown lets go of both, and
// a test takes its pointer afresh from each Load.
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
  // -1 and INT_MIN are the two ends of the negative range. The valid level stored beside them has
  // to come through unchanged.
  for (int stored : {-1, -50, INT_MIN}) {
    PlayerData* data = Load(R"({"PLAYER_CURLEVEL": 4, "PLAYER_COIN": )" + std::to_string(stored) + "}");
    EXPECT_EQ(data->Coin(), 0) << stored;
    EXPECT_EQ(data->CurLevel, 4);
    data->Save();
    // The fallback of -1 differs from the expected 0, so a key missing from the store fails here
    // instead of passing for a mended one.
    EXPECT_EQ(PlayerPrefs::GetInt("PLAYER_COIN", -1), 0) << "the mended balance is what gets saved";
  }
}

TEST_F(SavedPlayer, GoodCoinsAreKept) {
  EXPECT_EQ(Load(R"({"PLAYER_COIN": 2147483647})")->Coin(), INT_MAX);
  EXPECT_EQ(Load(R"({"PLAYER_COIN": 0})")->Coin(), 0);
}

size_t LinesWith(const std::vector<std::string>& lines, const std::string& needle) {
  size_t n = 0;
  // The comparison adds 0 or 1, so a line counts once however often it holds the needle.
  for (const std::string& line : lines) n += line.find(needle) != std::string::npos;
  return n;
}

TEST_F(SavedPlayer, LevelAndBalanceStopAtTheLargestIntegerWithOneLine) {
  engine::Log::StartCapture();
  PlayerData* data = Load(R"({"PLAYER_CURLEVEL": 2147483647, "PLAYER_COIN": 2147483600})");
  data->LevelFinish();
  data->LevelFinish();
  EXPECT_EQ(data->CurLevel, INT_MAX);
  // The balance starts 47 below INT_MAX, so these 150 coins already reach the limit. The two calls
  // after it start from a full balance and must neither wrap round nor log a second line.
  data->AddCoin(150);
  data->PickCoin();
  data->AddCoin(INT_MAX);
  EXPECT_EQ(data->Coin(), INT_MAX);
  // Save is not called in this test, so the limits must have reached the store through LevelFinish
  // and the coin calls themselves.
  EXPECT_EQ(PlayerPrefs::GetInt("PLAYER_CURLEVEL"), INT_MAX);
  EXPECT_EQ(PlayerPrefs::GetInt("PLAYER_COIN"), INT_MAX);
  const auto lines = engine::Log::Captured();
  EXPECT_EQ(LinesWith(lines, "PLAYER_CURLEVEL reached its largest value"), 1u);
  EXPECT_EQ(LinesWith(lines, "PLAYER_COIN reached its largest value"), 1u);
  engine::Log::StopCapture();
}

TEST_F(SavedPlayer, LevelsBelowOnePlayLevelOneAndUnknownSkinsAreDropped) {
  for (const char* level : {"0", "-3", "-2147483648"}) {
    engine::Log::StartCapture();
    PlayerData* data = Load(std::string(R"({"PLAYER_SKIN_3": 1, "PLAYER_SKIN_12": 1, "PLAYER_SKIN_-1": 1,
        "PLAYER_SKIN_07": 1, "PLAYER_SKIN_x": 1, "PLAYER_CURLEVEL": )") +
                            level + "}");
    EXPECT_EQ(data->CurLevel, 1) << level;
    EXPECT_EQ(data->UnlockedSkinIndexs[3], 1);
    // "07" would parse as 7, so an empty slot 7 shows that the key was dropped and not read as a
    // number.
    EXPECT_EQ(data->UnlockedSkinIndexs[7], 0);
    // Comparing the whole list shows that the bad keys are gone from the store, not merely skipped
    // while reading.
    EXPECT_EQ(PlayerPrefs::Keys(), (std::vector<std::string>{"PLAYER_CURLEVEL", "PLAYER_SKIN_3"}));
    const auto lines = engine::Log::Captured();
    EXPECT_EQ(LinesWith(lines, "playing level 1"), 1u) << level;
    ASSERT_EQ(LinesWith(lines, "skins outside 0..11 dropped"), 1u);
    for (const char* key : {"PLAYER_SKIN_12", "PLAYER_SKIN_-1", "PLAYER_SKIN_07", "PLAYER_SKIN_x"}) {
      EXPECT_EQ(LinesWith(lines, key), 1u) << key;
    }
    engine::Log::StopCapture();
  }
}

}  // namespace
