// The game started over hostile prefs.json and settings.json files: it runs
// headless, exits cleanly, moves an unreadable preference file aside with one
// log line, applies its own rules to a readable one, and never writes to
// settings.json.
#include "engine/prefs/PrefsFile.h"
#include "tests/reliability/Child.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace reliability;
using engine::prefs_file::ReadResult;

namespace {

// 50u << 20 is 52,428,800 bytes, and that is the padding alone: the text Huge() returns is a
// little longer, by its head and closing quote and brace.
constexpr size_t k50MB = 50u << 20;

// The same seed gives the same bytes on every run, so a failure can be repeated. `n` must be at
// least 1, because the first byte is overwritten.
std::string Binary(size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::string bytes(n, '\0');
  for (char& c : bytes) c = static_cast<char>(rng() & 0xff);
  bytes[0] = '\x89';  // never valid JSON, whatever follows
  return bytes;
}

// A valid JSON object, far too big to be a preference file.
std::string Huge() {
  std::string text = "{\"PLAYER_CURLEVEL\": 9, \"pad\": \"";
  text.append(k50MB, 'x');
  return text + "\"}";
}

// Wraps a 0 in `depth` balanced arrays: head `{"deep": `, depth 2 and tail `}` give `{"deep":
// [[0]]}`. The brackets match, so the text is well-formed and only its depth is unusual.
std::string Nested(const std::string& head, size_t depth, const std::string& tail) {
  return head + std::string(depth, '[') + "0" + std::string(depth, ']') + tail;
}

// What is left behind once the child has ended; the tests judge these results and never look into
// the running game.
struct GameRun {
  Outcome outcome;
  std::string log;        // log.txt
  ReadResult prefsAfter;  // prefs.json once the game has quit
  // Paths in the data folder whose names begin with "prefs.json.broken-", in whatever order the
  // directory listing gives them.
  std::vector<fs::path> broken;
};

class HostileFiles : public ::testing::Test {
 protected:
  // Must stay above data_, whose initializer calls root_.path(): members are initialized in the
  // order they are declared.
  TempFolder root_{"files"};
  fs::path data_ = root_.path() / "data";

  void SetUp() override { fs::create_directories(data_); }

  // Runs the game to its end on whatever the test has put in data_, then gathers the log, the
  // saved preferences and the files moved aside. The checks every run shares are EXPECTs, since an
  // ASSERT cannot be used in a function that returns a value; the caller therefore gets a GameRun
  // even after a failure.
  GameRun Play() {
    GameRun run;
    // Ten seconds of game time: past the splash and into a level, where the body is spawned.
    run.outcome =
        RunGame({"--headless", "--frames", "600", "--seed", "1", "--data-dir", data_.string()}, root_.path() / "child");
    run.log = ReadFile(data_ / "log.txt");
    run.prefsAfter = engine::prefs_file::Read(data_ / "prefs.json");
    for (const auto& entry : fs::directory_iterator(data_)) {
      // rfind with position 0 can match only at the start, so this is a prefix test: prefs.json
      // itself does not pass it.
      if (entry.path().filename().string().rfind("prefs.json.broken-", 0) == 0) run.broken.push_back(entry.path());
    }
    EXPECT_EQ(run.outcome.signal, 0) << run.outcome.err;
    EXPECT_EQ(run.outcome.exitCode, 0) << run.outcome.err;
    EXPECT_EQ(SanitizerReport(run.outcome.err), "");
    return run;
  }

  // An unreadable file: moved aside byte for byte, one log line, defaults saved.
  void ExpectMovedAside(const std::string& bytes) {
    WriteFile(data_ / "prefs.json", bytes);
    GameRun run = Play();
    // Has to be an ASSERT, because broken[0] is read just below.
    ASSERT_EQ(run.broken.size(), 1u);
    // Compared inside EXPECT_TRUE, so that a mismatch in the 50 MB case does not print both
    // contents.
    EXPECT_TRUE(ReadFile(run.broken[0]) == bytes) << "the moved file differs from the original";
    auto lines = LinesWith(run.log, {"preferences file", "moved it to"});
    EXPECT_EQ(lines.size(), 1u) << run.log;
    // The line about the move names prefs.json itself, so a count of one means that no other line
    // mentions the file.
    EXPECT_EQ(LinesWith(run.log, {"prefs.json"}).size(), 1u) << run.log;
    if (!lines.empty()) {
      EXPECT_NE(lines[0].find(run.broken[0].string()), std::string::npos) << lines[0];
    }
    ASSERT_EQ(run.prefsAfter.status, ReadResult::Status::Ok);
    // Level 1 and 0 coins are the defaults. The truncated input holds a complete level 7 before
    // the cut, so a 1 here also shows that nothing was salvaged from it.
    EXPECT_EQ(run.prefsAfter.values.at("PLAYER_CURLEVEL"), 1);
    EXPECT_EQ(run.prefsAfter.values.at("PLAYER_COIN"), 0);
  }

  // A readable file: nothing moved aside; `check` sees what the game saved.
  void ExpectReadable(const std::string& bytes, const std::function<void(const GameRun&)>& check) {
    WriteFile(data_ / "prefs.json", bytes);
    GameRun run = Play();
    EXPECT_TRUE(run.broken.empty());
    ASSERT_EQ(run.prefsAfter.status, ReadResult::Status::Ok);
    // Bad entries in the input must not survive into the file the game saves.
    EXPECT_TRUE(run.prefsAfter.badKeys.empty());
    check(run);
  }
};

TEST_F(HostileFiles, PrefsEmpty) { ExpectMovedAside(""); }
TEST_F(HostileFiles, PrefsTruncated) { ExpectMovedAside("{\n  \"PLAYER_CURLEVEL\": 7,\n  \"PLAYER_CO"); }
TEST_F(HostileFiles, PrefsBinary) { ExpectMovedAside(Binary(4096, 15)); }
TEST_F(HostileFiles, Prefs50MB) { ExpectMovedAside(Huge()); }
// About 200 KB of text, tiny beside Huge(), so this case is about depth and not size.
TEST_F(HostileFiles, PrefsDeeplyNested) { ExpectMovedAside(Nested("{\"PLAYER_CURLEVEL\": 8, \"x\": ", 100000, "}")); }
// The level 8 sits in an object inside the array, and must not be picked up from there.
TEST_F(HostileFiles, PrefsNotAnObject) { ExpectMovedAside("[{\"PLAYER_CURLEVEL\": 8}]"); }

// ExpectMovedAside writes and compares bytes, which a folder does not have. The inner folder shows
// that the whole tree was moved, not recreated empty.
TEST_F(HostileFiles, PrefsNotAFile) {
  fs::create_directories(data_ / "prefs.json" / "inside");
  GameRun run = Play();
  ASSERT_EQ(run.broken.size(), 1u);
  EXPECT_TRUE(fs::is_directory(run.broken[0] / "inside"));
  EXPECT_EQ(LinesWith(run.log, {"preferences file", "moved it to"}).size(), 1u) << run.log;
  EXPECT_EQ(run.prefsAfter.status, ReadResult::Status::Ok);
}

TEST_F(HostileFiles, PrefsWrongTypes) {
  ExpectReadable(
      R"({"PLAYER_CURLEVEL": "7", "PLAYER_COIN": 12.5, "CURRENT_PLAYER_SKIN_INDEX": true,
          "PLAYER_SKIN_2": null, "PLAYER_SKIN_4": [1], "PLAYER_SKIN_5": {"on": 1}, "PLAYER_SKIN_3": 1})",
      [](const GameRun& run) {
        // Nothing is converted: "7" does not become 7, 12.5 does not become 12 and true does not
        // become 1. The sound PLAYER_SKIN_3 beside them is kept.
        EXPECT_EQ(run.prefsAfter.values.at("PLAYER_CURLEVEL"), 1);
        EXPECT_EQ(run.prefsAfter.values.at("PLAYER_COIN"), 0);
        EXPECT_EQ(run.prefsAfter.values.at("CURRENT_PLAYER_SKIN_INDEX"), 0);
        EXPECT_EQ(run.prefsAfter.values.at("PLAYER_SKIN_3"), 1);
        EXPECT_FALSE(run.prefsAfter.values.contains("PLAYER_SKIN_2"));
        auto lines = LinesWith(run.log, {"preferences file", "not 32-bit integers"});
        ASSERT_EQ(lines.size(), 1u) << run.log;
        // All six bad keys share the one log line, and the good key must not be in it.
        for (const char* key : {"PLAYER_CURLEVEL", "PLAYER_COIN", "CURRENT_PLAYER_SKIN_INDEX", "PLAYER_SKIN_2",
                                "PLAYER_SKIN_4", "PLAYER_SKIN_5"}) {
          EXPECT_NE(lines[0].find(key), std::string::npos) << key;
        }
        EXPECT_EQ(lines[0].find("PLAYER_SKIN_3"), std::string::npos);
      });
}

// Values that would look plausible if cut to 32 bits: 4294967298 is 2^32 + 2 and would turn into
// level 2, and -2147483649 would wrap to 2147483647. 18446744073709551616 is 2^64, too big even
// for an unsigned 64-bit integer. 2147483647 is the largest value that fits, and must come through
// unchanged.
TEST_F(HostileFiles, PrefsBeyond32Bits) {
  ExpectReadable(
      R"({"PLAYER_CURLEVEL": 4294967298, "PLAYER_COIN": 9223372036854775807,
          "CURRENT_PLAYER_SKIN_INDEX": -2147483649, "PLAYER_SKIN_1": 18446744073709551616,
          "PLAYER_SKIN_6": 2147483647})",
      [](const GameRun& run) {
        EXPECT_EQ(run.prefsAfter.values.at("PLAYER_CURLEVEL"), 1);
        EXPECT_EQ(run.prefsAfter.values.at("PLAYER_COIN"), 0);
        EXPECT_EQ(run.prefsAfter.values.at("CURRENT_PLAYER_SKIN_INDEX"), 0);
        EXPECT_FALSE(run.prefsAfter.values.contains("PLAYER_SKIN_1"));
        EXPECT_EQ(run.prefsAfter.values.at("PLAYER_SKIN_6"), 2147483647);
        EXPECT_EQ(LinesWith(run.log, {"preferences file", "not 32-bit integers"}).size(), 1u) << run.log;
      });
}

// -50 is a proper 32-bit integer, so the file counts as readable and the level is kept; only the
// coin balance is corrected, with a line giving the old value.
TEST_F(HostileFiles, PrefsNegativeCoins) {
  ExpectReadable(R"({"PLAYER_CURLEVEL": 3, "PLAYER_COIN": -50})", [](const GameRun& run) {
    EXPECT_EQ(run.prefsAfter.values.at("PLAYER_CURLEVEL"), 3);
    EXPECT_GE(run.prefsAfter.values.at("PLAYER_COIN"), 0);
    EXPECT_EQ(LinesWith(run.log, {"PLAYER_COIN", "-50"}).size(), 1u) << run.log;
  });
}

TEST_F(HostileFiles, PrefsSkinIndex99) {
  ExpectReadable(R"({"PLAYER_CURLEVEL": 2, "CURRENT_PLAYER_SKIN_INDEX": 99})", [](const GameRun& run) {
    EXPECT_EQ(run.prefsAfter.values.at("PLAYER_CURLEVEL"), 2);
    // The body of skin 0 is played; the saved choice stays until the player picks a skin.
    EXPECT_GE(LinesWith(run.log, {"skin 99", "using skin 0"}).size(), 1u) << run.log;
  });
}

TEST_F(HostileFiles, PrefsLevelsOutOfRange) {
  for (const char* level : {"0", "-3", "2147483647"}) {
    // The rounds share one data folder, so log.txt and other leftovers carry over while prefs.json
    // is rewritten each time. The empty check means that no particular level is demanded, only a
    // clean run and a readable save.
    ExpectReadable(std::string(R"({"PLAYER_CURLEVEL": )") + level + "}", [](const GameRun&) {});
  }
}

TEST_F(HostileFiles, PrefsDuplicateKeys) {
  ExpectReadable(R"({"PLAYER_CURLEVEL": 2, "PLAYER_COIN": "x", "PLAYER_CURLEVEL": 6, "PLAYER_COIN": 40})",
                 [](const GameRun& run) {
                   // The last one wins, as in any JSON reader that keeps one value per key.
                   EXPECT_EQ(run.prefsAfter.values.at("PLAYER_CURLEVEL"), 6);
                   EXPECT_EQ(run.prefsAfter.values.at("PLAYER_COIN"), 40);
                   // The "x" given first for PLAYER_COIN is replaced by 40, so it must not be
                   // reported as a bad value.
                   EXPECT_TRUE(LinesWith(run.log, {"preferences file"}).empty()) << run.log;
                 });
}

// settings.json: only ever read. Unreadable: defaults and one line; readable:
// one line per bad value the game asks for.
class HostileSettings : public HostileFiles {
 protected:
  GameRun PlayWith(const std::string& bytes) {
    WriteFile(data_ / "settings.json", bytes);
    // Taken after the write and before the game starts. Comparing times as well as bytes also
    // catches a rewrite with identical content.
    const auto before = fs::last_write_time(data_ / "settings.json");
    GameRun run = Play();
    EXPECT_TRUE(ReadFile(data_ / "settings.json") == bytes) << "settings.json was changed";
    EXPECT_EQ(fs::last_write_time(data_ / "settings.json"), before);
    for (const auto& entry : fs::directory_iterator(data_)) {
      const std::string name = entry.path().filename().string();
      // Any other name starting with settings.json, such as a moved copy or a temporary, fails
      // here.
      EXPECT_TRUE(name.rfind("settings.json", 0) != 0 || name == "settings.json") << name;
    }
    EXPECT_TRUE(run.broken.empty());
    return run;
  }
  void ExpectDefaults(const std::string& bytes, const std::string& why) {
    GameRun run = PlayWith(bytes);
    // The first count allows a single line about the file; the second requires that this line
    // gives the reason and the fallback.
    EXPECT_EQ(LinesWith(run.log, {"settings.json"}).size(), 1u) << run.log;
    EXPECT_EQ(LinesWith(run.log, {"settings.json", why, "using default settings"}).size(), 1u) << run.log;
  }
};

TEST_F(HostileSettings, Empty) { ExpectDefaults("", "not valid JSON"); }
TEST_F(HostileSettings, Truncated) { ExpectDefaults("{\n  \"adFill\": 0.5,\n  \"adLat", "not valid JSON"); }
TEST_F(HostileSettings, Binary) { ExpectDefaults(Binary(4096, 16), "not valid JSON"); }
TEST_F(HostileSettings, Size50MB) { ExpectDefaults(Huge(), "over the"); }
TEST_F(HostileSettings, NotAnObject) { ExpectDefaults("[0.5]", "JSON object"); }

// Calls Play directly, since PlayWith would write a file at this name and read it back.
TEST_F(HostileSettings, NotAFile) {
  fs::create_directories(data_ / "settings.json");
  GameRun run = Play();
  EXPECT_TRUE(fs::is_directory(data_ / "settings.json"));
  EXPECT_EQ(LinesWith(run.log, {"settings.json", "using default settings"}).size(), 1u) << run.log;
}

TEST_F(HostileSettings, DeeplyNested) {
  // Readable, and the game asks for no key in it: nothing to say.
  GameRun run = PlayWith(Nested("{\"deep\": ", 200000, "}"));
  EXPECT_TRUE(LinesWith(run.log, {"settings.json"}).empty()) << run.log;
}

TEST_F(HostileSettings, WrongTypesAndRanges) {
  GameRun run = PlayWith(R"({"adFill": "lots", "adLatency": -5, "adFail": 4294967296, "adSilent": 2,
                         "adVideo": null, "logVibrator": 1})");
  // Unlike the preferences, where one line lists all bad keys, each setting gets its own line with
  // its name in quotes.
  for (const char* key : {"adFill", "adLatency", "adFail", "adSilent", "adVideo", "logVibrator"}) {
    EXPECT_EQ(LinesWith(run.log, {"settings.json", std::string("'") + key + "'", "using the default"}).size(), 1u)
        << key << "\n"
        << run.log;
  }
}

TEST_F(HostileSettings, NumberTooLarge) {
  // No double holds 1e400: the reader refuses the whole file.
  ExpectDefaults(R"({"adLatency": 1e400})", "not valid JSON");
}

TEST_F(HostileSettings, DuplicateKeys) {
  // Only the later values count, 0.5 and 3, and both are accepted without a word; the earlier "x"
  // and -1 must leave no trace in the log.
  GameRun run = PlayWith(R"({"adFill": "x", "adVideo": -1, "adFill": 0.5, "adVideo": 3})");
  EXPECT_TRUE(LinesWith(run.log, {"settings.json"}).empty()) << run.log;
}

}  // namespace
