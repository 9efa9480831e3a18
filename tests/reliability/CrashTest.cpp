// The game killed with SIGKILL at random moments, again and again over the
// same data folder, as a phone kills a background app. After every kill the
// preference file is one the game wrote in full, and the saved level never
// goes backwards. MR_KILLS sets the number of kills (tests/soak runs many).
#include "engine/prefs/PrefsFile.h"
#include "tests/reliability/Child.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <set>
#include <string>
#include <thread>

namespace fs = std::filesystem;
using namespace reliability;
using engine::prefs_file::ReadResult;

namespace {

int EnvInt(const char* name, int fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::atoi(v) : fallback;
}

// Every key the game writes.
std::set<std::string> GameKeys() {
  std::set<std::string> keys = {"PLAYER_CURLEVEL", "PLAYER_COIN", "CURRENT_PLAYER_SKIN_INDEX", "DRAG_HINT_WALLS"};
  for (int i = 0; i < 12; ++i) keys.insert("PLAYER_SKIN_" + std::to_string(i));
  return keys;
}

TEST(Crash, KilledAtRandomTheSaveStaysWhole) {
  const int kills = EnvInt("MR_KILLS", 8);
  const unsigned seed = static_cast<unsigned>(EnvInt("MR_KILL_SEED", 20240601));
  std::mt19937 rng(seed);
  TempFolder root("crash");
  const fs::path data = root.path() / "data";
  const fs::path prefs = data / "prefs.json";
  const fs::path tmp = engine::prefs_file::TempPathFor(prefs);
  fs::create_directories(data);
  const std::set<std::string> keys = GameKeys();

  bool everSaved = false;
  int lastLevel = 1;
  int midFlush = 0, leftTmp = 0, exitedEarly = 0;
  for (int kill = 0; kill < kills; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill) + " (seed " + std::to_string(seed) + ")");
    pid_t pid = StartGame({"--headless", "--autoplay=best", "--frames", "10000000", "--seed", std::to_string(kill),
                           "--data-dir", data.string()},
                          root.path() / "child");
    // Four ways to pick the moment: during start-up, early, anywhere, and the
    // instant a flush is seen under way.
    const auto start = std::chrono::steady_clock::now();
    const int mode = kill % 4;
    if (mode == 3) {
      const auto limit = start + std::chrono::seconds(6);
      std::error_code ec;
      while (!fs::exists(tmp, ec) && std::chrono::steady_clock::now() < limit) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
          pid = -1;
          break;
        }
      }
      if (pid > 0 && fs::exists(tmp, ec)) ++midFlush;
    } else {
      const double spans[] = {0.04, 1.5, 5.0};
      std::uniform_real_distribution<double> delay(0.0, spans[mode]);
      std::this_thread::sleep_for(std::chrono::duration<double>(delay(rng)));
    }
    if (pid > 0) {
      ::kill(pid, SIGKILL);
      int status = 0;
      waitpid(pid, &status, 0);
      if (!WIFSIGNALED(status)) {
        ++exitedEarly;
        ADD_FAILURE() << "the game ended by itself before the kill, exit code " << WEXITSTATUS(status) << ": "
                      << ReadFile(root.path() / "child" / "stderr");
      }
    } else {
      ++exitedEarly;
      ADD_FAILURE() << "the game ended by itself before the kill: " << ReadFile(root.path() / "child" / "stderr");
    }
    if (fs::exists(tmp)) ++leftTmp;  // harmless: the next start removes it

    for (const auto& entry : fs::directory_iterator(data)) {
      ASSERT_EQ(entry.path().filename().string().find(".broken-"), std::string::npos)
          << "a start found the file unreadable: " << entry.path();
    }
    ReadResult read = engine::prefs_file::Read(prefs);
    if (read.status == ReadResult::Status::Missing) {
      ASSERT_FALSE(everSaved) << "the preference file vanished";
      continue;
    }
    ASSERT_EQ(read.status, ReadResult::Status::Ok) << read.reason;
    everSaved = true;
    ASSERT_TRUE(read.badKeys.empty());
    // Written whole by the game's own writer, not a piece of one.
    ASSERT_EQ(ReadFile(prefs), engine::prefs_file::Serialize(read.values));
    for (const auto& [key, value] : read.values) {
      ASSERT_TRUE(keys.contains(key)) << "a key the game never writes: " << key;
      if (key.rfind("PLAYER_SKIN_", 0) == 0) {
        ASSERT_TRUE(value == 0 || value == 1) << key << " = " << value;
      }
    }
    ASSERT_TRUE(read.values.contains("PLAYER_CURLEVEL"));
    const int level = read.values.at("PLAYER_CURLEVEL");
    ASSERT_GE(level, lastLevel) << "the saved level went backwards";
    lastLevel = level;
    if (read.values.contains("PLAYER_COIN")) {
      ASSERT_GE(read.values.at("PLAYER_COIN"), 0);
    }
    if (read.values.contains("CURRENT_PLAYER_SKIN_INDEX")) {
      const int skin = read.values.at("CURRENT_PLAYER_SKIN_INDEX");
      ASSERT_TRUE(skin >= 0 && skin < 12) << skin;
    }
  }
  std::printf("crash test: %d kills survived (%d mid-flush, %d left a temp file), saved level reached %d\n",
              kills - exitedEarly, midFlush, leftTmp, lastLevel);
  RecordProperty("kills", kills - exitedEarly);
  RecordProperty("mid_flush_kills", midFlush);
  RecordProperty("level_reached", lastLevel);
  EXPECT_EQ(exitedEarly, 0);
}

}  // namespace
