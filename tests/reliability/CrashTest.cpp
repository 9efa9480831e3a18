// The game killed with SIGKILL at random moments, again and again over the
// same data folder, as a phone kills a background app. After every kill the
// preference file is one the game wrote in full, and the saved level never
// goes backwards. MR_KILLS sets the number of kills (tests/soak runs many).
#include "engine/prefs/PrefsFile.h"
#include "tests/reliability/Child.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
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
  std::set<std::string> keys = {"PLAYER_CURLEVEL", "PLAYER_COIN", "CURRENT_PLAYER_SKIN_INDEX", "DRAG_HINT_WALLS",
                                "PENDING_PAYOUT"};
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
  auto flushing = [&prefs] { return !engine::prefs_file::TempsOf(prefs).empty(); };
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
      while (!flushing() && std::chrono::steady_clock::now() < limit) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
          pid = -1;
          break;
        }
      }
      if (pid > 0 && flushing()) ++midFlush;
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
    if (flushing()) ++leftTmp;  // harmless: the next start removes it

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

// What a video paid for is on disk at once: a kill soon after the reward, long
// before the next level ends (the next save there once was), finds it saved.
// The game runs hundreds of times faster than real time and the autoplayer
// may spend the coins within milliseconds, so the kill comes the moment the
// reward is seen on disk (or the level is seen to end without it).
TEST(Crash, KilledAfterAVideoRewardTheRewardIsSaved) {
  TempFolder root("reward");
  const fs::path data = root.path() / "data";
  fs::create_directories(data);
  pid_t pid = StartGame({"--headless", "--autoplay=best", "--frames", "10000000", "--seed", "4", "--data-dir",
                         data.string(), "--ad-fill", "1", "--ad-latency", "0.2", "--ad-video", "1"},
                        root.path() / "child");
  // "reward REWARD_GETQUITUPLECOIN granted: N coins, level L"
  const std::string mark = "reward REWARD_GETQUITUPLECOIN granted: ";
  std::string line;
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (line.empty() && std::chrono::steady_clock::now() < limit && waitpid(pid, nullptr, WNOHANG) == 0) {
    const std::string log = ReadFile(data / "log.txt");
    if (size_t at = log.find(mark); at != std::string::npos && log.find('\n', at) != std::string::npos) {
      line = log.substr(at + mark.size(), log.find('\n', at) - at - mark.size());
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  int coins = -1, level = -1;
  const bool granted = !line.empty() && std::sscanf(line.c_str(), "%d coins, level %d", &coins, &level) == 2;
  // Far less than a level lasts, even on a slow machine.
  const auto writerLimit = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (granted && std::chrono::steady_clock::now() < writerLimit) {
    ReadResult seen = engine::prefs_file::Read(data / "prefs.json");
    if (seen.status == ReadResult::Status::Ok && seen.values.contains("PLAYER_CURLEVEL")) {
      const int savedLevel = seen.values.at("PLAYER_CURLEVEL");
      const int savedCoins = seen.values.contains("PLAYER_COIN") ? seen.values.at("PLAYER_COIN") : 0;
      if (savedLevel > level || savedCoins >= coins) break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ::kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  ASSERT_FALSE(line.empty()) << "no video reward within two minutes: " << ReadFile(root.path() / "child" / "stderr");
  ASSERT_TRUE(granted) << line;

  ReadResult read = engine::prefs_file::Read(data / "prefs.json");
  ASSERT_EQ(read.status, ReadResult::Status::Ok) << read.reason;
  ASSERT_EQ(read.values.at("PLAYER_CURLEVEL"), level) << "the next level ended before the kill; nothing was shown";
  EXPECT_GE(read.values.at("PLAYER_COIN"), coins) << "the coins paid for the video were lost";
}

// A purchase's payment and its skin reach the disk in one write. The game
// runs far faster than real time, so the test hears each write as it lands
// (inotify) and kills the game the instant one shows the coins taken: long
// before the frame's hop (1.2-2.4 s of game time) ends. Neither that write
// nor what the kill left may show the coins gone without the skin.
TEST(Crash, KilledDuringAPurchaseTheCoinsAndTheSkinStayTogether) {
  TempFolder root("purchase");
  const fs::path data = root.path() / "data";
  const fs::path prefs = data / "prefs.json";
  fs::create_directories(data);
  const int startCoins = 561;
  WriteFile(prefs, R"({"PLAYER_CURLEVEL": 2, "PLAYER_COIN": 561})");
  const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  ASSERT_GE(inotify_add_watch(watch, data.c_str(), IN_MOVED_TO | IN_CLOSE_WRITE), 0);
  pid_t pid =
      StartGame({"--headless", "--autoplay=best", "--frames", "10000000", "--seed", "3", "--data-dir", data.string()},
                root.path() / "child");
  auto coinsOf = [](const ReadResult& r) { return r.values.contains("PLAYER_COIN") ? r.values.at("PLAYER_COIN") : 0; };
  auto skinsOf = [](const ReadResult& r) {
    int owned = 0;
    for (int i = 1; i < 12; ++i) {
      auto it = r.values.find("PLAYER_SKIN_" + std::to_string(i));
      owned += it != r.values.end() && it->second == 1;
    }
    return owned;
  };
  std::optional<ReadResult> spent;
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (!spent && std::chrono::steady_clock::now() < limit && waitpid(pid, nullptr, WNOHANG) == 0) {
    pollfd ready{watch, POLLIN, 0};
    if (poll(&ready, 1, 50) <= 0) continue;
    char events[4096];
    while (read(watch, events, sizeof events) > 0) {}
    ReadResult seen = engine::prefs_file::Read(prefs);
    if (seen.status == ReadResult::Status::Ok && coinsOf(seen) < startCoins) {
      ::kill(pid, SIGKILL);
      spent = seen;
    }
  }
  ::kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  close(watch);
  ASSERT_TRUE(spent.has_value()) << "no purchase within two minutes: " << ReadFile(root.path() / "child" / "stderr");
  EXPECT_EQ(coinsOf(*spent), startCoins - 500);
  EXPECT_EQ(skinsOf(*spent), 1) << "the write that took the coins holds no skin";
  ReadResult left = engine::prefs_file::Read(prefs);
  ASSERT_EQ(left.status, ReadResult::Status::Ok) << left.reason;
  EXPECT_EQ(coinsOf(left) + 500 * skinsOf(left), startCoins) << "the kill left coins and skins that do not add up";
}

}  // namespace
