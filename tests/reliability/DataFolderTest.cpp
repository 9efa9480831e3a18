// Whatever lies in the data folder in place of the game's files: FIFOs,
// devices, links, folders at the temporary's name, a save too big to write
// back. The game never hangs or floods, says what it refused in one line,
// plays on, and its save still reaches the disk.
#include "engine/prefs/PrefsFile.h"
#include "tests/reliability/Child.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/stat.h>

#include <functional>
#include <string>

namespace fs = std::filesystem;
using namespace reliability;
using engine::prefs_file::ReadResult;

namespace {

struct GameRun {
  Outcome outcome;
  std::string log;  // log.txt, or stderr where there is no log file
  fs::path data;
};

struct Case {
  const char* name;
  std::function<void(const fs::path& data, const fs::path& root)> setUp;
  // The one line that says what was refused (in log.txt or on stderr).
  std::vector<std::string> line;
  std::function<void(const GameRun& run)> check;
};

void Fifo(const fs::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0644), 0) << at; }

int SavedLevel(const fs::path& prefs) {
  ReadResult read = engine::prefs_file::Read(prefs);
  if (read.status != ReadResult::Status::Ok || !read.values.contains("PLAYER_CURLEVEL")) return -1;
  return read.values.at("PLAYER_CURLEVEL");
}

// A save the game reads (compact, under 1 MiB) but that, written back with
// its usual indentation, would be over the limit.
std::string ManyForeignKeys() {
  std::string text = "{\"PLAYER_CURLEVEL\":7,\"PLAYER_COIN\":5";
  for (int i = 0; i < 80000; ++i) text += ",\"k" + std::to_string(i) + "\":1";
  return text + "}";
}

const Case kCases[] = {
    {"AnalyticsIsAFifo",
     [](const fs::path& d, const fs::path&) { Fifo(d / "analytics.jsonl"); },
     {"analytics", "analytics.jsonl", "not a regular file"},
     [](const GameRun& r) { EXPECT_TRUE(fs::is_fifo(r.data / "analytics.jsonl")); }},
    {"AnalyticsIsDevZero",
     [](const fs::path& d, const fs::path&) { fs::create_symlink("/dev/zero", d / "analytics.jsonl"); },
     {"analytics", "analytics.jsonl", "not a regular file"},
     [](const GameRun&) {}},
    {"AnalyticsIsDevFull",
     [](const fs::path& d, const fs::path&) { fs::create_symlink("/dev/full", d / "analytics.jsonl"); },
     {"analytics", "analytics.jsonl", "not a regular file"},
     [](const GameRun&) {}},
    {"LogIsAFifo",
     [](const fs::path& d, const fs::path&) { Fifo(d / "log.txt"); },
     {"cannot open log file", "not a regular file"},
     [](const GameRun&) {}},
    {"SettingsIsAFifo",
     [](const fs::path& d, const fs::path&) { Fifo(d / "settings.json"); },
     {"settings.json", "not a regular file", "using default settings"},
     [](const GameRun&) {}},
    {"PrefsIsAFifo",
     [](const fs::path& d, const fs::path&) { Fifo(d / "prefs.json"); },
     {"preferences file", "not a regular file", "moved it to"},
     [](const GameRun& r) { EXPECT_TRUE(fs::is_regular_file(r.data / "prefs.json")); }},
    {"FolderAtTheTemporaryName",
     [](const fs::path& d, const fs::path&) { fs::create_directories(d / "prefs.json.tmp" / "inside"); },
     {},
     [](const GameRun& r) { EXPECT_TRUE(fs::is_directory(r.data / "prefs.json.tmp" / "inside")); }},
    {"PrefsIsALink",
     [](const fs::path& d, const fs::path& root) {
       fs::create_directories(root / "elsewhere");
       WriteFile(root / "elsewhere" / "real.json", "{\"PLAYER_CURLEVEL\": 9}");
       fs::create_symlink(root / "elsewhere" / "real.json", d / "prefs.json");
     },
     {},
     [](const GameRun& r) {
       EXPECT_TRUE(fs::is_symlink(r.data / "prefs.json"));
       EXPECT_GE(SavedLevel(r.data.parent_path() / "elsewhere" / "real.json"), 9);
       EXPECT_TRUE(
           engine::prefs_file::Read(r.data.parent_path() / "elsewhere" / "real.json").values.contains("PLAYER_COIN"))
           << "the game's save did not reach the link's target";
     }},
    {"SaveTooBigToWriteBack",
     [](const fs::path& d, const fs::path&) { WriteFile(d / "prefs.json", ManyForeignKeys()); },
     {"preferences file", "would exceed 1 MiB", "dropped 80000 entries"},
     [](const GameRun& r) {
       ReadResult read = engine::prefs_file::Read(r.data / "prefs.json");
       ASSERT_EQ(read.status, ReadResult::Status::Ok) << read.reason;
       EXPECT_GE(read.values.at("PLAYER_CURLEVEL"), 7);
       EXPECT_FALSE(read.values.contains("k0"));
       EXPECT_TRUE(LinesWith(r.log, {"could not save preferences"}).empty()) << r.log;
     }},
};

class DataFolder : public ::testing::TestWithParam<Case> {};

TEST_P(DataFolder, RefusedInOneLineAndTheGamePlaysOn) {
  const Case& c = GetParam();
  TempFolder root("folder");
  GameRun run;
  run.data = root.path() / "data";
  fs::create_directories(run.data);
  c.setUp(run.data, root.path());
  const fs::path report = root.path() / "report.json";
  // With a report: it once counted the analytics file's lines by reading it whole.
  run.outcome = RunGame({"--headless", "--autoplay=best", "--frames", "900", "--seed", "3", "--data-dir",
                         run.data.string(), "--report", report.string()},
                        root.path() / "child", {}, 120);
  run.log = fs::is_regular_file(run.data / "log.txt") ? ReadFile(run.data / "log.txt") : run.outcome.err;
  EXPECT_EQ(run.outcome.signal, 0) << run.outcome.err;
  EXPECT_EQ(run.outcome.exitCode, 0) << run.outcome.err;
  EXPECT_EQ(SanitizerReport(run.outcome.err), "");
  if (!c.line.empty()) {
    EXPECT_EQ(LinesWith(run.log, c.line).size(), 1u) << run.log;
  }
  auto doc = nlohmann::json::parse(ReadFile(report), nullptr, false);
  ASSERT_TRUE(doc.is_object()) << "no report\n" << run.outcome.err;
  EXPECT_LT(doc["peak_rss_mb"].get<double>(), 1000.0) << "flooded";
  if (!fs::is_symlink(run.data / "prefs.json")) {
    EXPECT_GE(SavedLevel(run.data / "prefs.json"), 1) << "the quit did not save";
  }
  c.check(run);
}

INSTANTIATE_TEST_SUITE_P(Cases, DataFolder, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
