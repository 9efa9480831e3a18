/*
 * Exercises a store of named integers saved as one JSON object: round trips, damaged files,
 * failing writes and the background writer. A test loads the store, changes values, saves them
 * with Flush, which has finished when it returns, or Queue, which leaves the write to a worker,
 * and then reads the file without the store's help. The log is captured throughout, because
 * silence or a single line is part of the expected result. Where retries and write spacing matter,
 * the clock and the worker are replaced, so nothing has to sleep.
 */
#include "engine/core/Log.h"
#include "engine/prefs/PrefStore.h"
#include "engine/prefs/PrefsFile.h"
#include "tests/engine/prefs/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <climits>
#include <map>
#include <cctype>

using engine::PrefStore;
using prefs_test::ReadFile;
using prefs_test::TempFolder;
using prefs_test::WriteFile;
namespace fs = std::filesystem;

namespace {

class PrefStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Log::StartCapture(); }
  void TearDown() override { engine::Log::StopCapture(); }

  // What the file on disk holds, read independently of the store.
  std::map<std::string, int> OnDisk() const {
    // parse throws on text that is not JSON, so a broken save ends the test instead of looking
    // like an empty map.
    return nlohmann::json::parse(ReadFile(file)).get<std::map<std::string, int>>();
  }

  // Must be declared before file, whose initialiser uses it.
  TempFolder dir;
  fs::path file = dir / "prefs.json";
};

// The values include both ends of the int range, an empty key and a non-ASCII key. The first store
// is destroyed before the second one loads, so everything read back came through the file.
TEST_F(PrefStoreTest, RoundTripKeepsEveryValue) {
  const std::map<std::string, int> values{{"coins", 1234},  {"level", 7}, {"debt", -42}, {"min", INT_MIN},
                                          {"max", INT_MAX}, {"", 3},      {"ключ", 5}};
  {
    PrefStore store(file);
    store.Load();
    for (const auto& [k, v] : values) store.SetInt(k, v);
    ASSERT_TRUE(store.Flush());
    EXPECT_FALSE(store.dirty());
  }
  EXPECT_EQ(OnDisk(), values);
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"prefs.json"});  // no temporary left behind

  PrefStore again(file);
  again.Load();
  // No stored value is 99, so a lost key cannot pass unnoticed.
  for (const auto& [k, v] : values) EXPECT_EQ(again.GetInt(k, 99), v) << k;
  EXPECT_FALSE(again.dirty());
  EXPECT_TRUE(engine::Log::Captured().empty());
}

TEST_F(PrefStoreTest, MissingKeysAndDeletesGiveDefaults) {
  PrefStore store(file);
  store.Load();  // no file at all: silently empty
  EXPECT_EQ(store.GetInt("nothing"), 0);
  EXPECT_EQ(store.GetInt("nothing", -8), -8);
  EXPECT_FALSE(store.HasKey("nothing"));

  store.SetInt("a", 1);
  store.SetInt("b", 2);
  store.SetInt("c", 3);
  store.DeleteKey("a");
  EXPECT_FALSE(store.HasKey("a"));
  EXPECT_EQ(store.GetInt("a", 11), 11);
  ASSERT_TRUE(store.Flush());
  EXPECT_EQ(OnDisk(), (std::map<std::string, int>{{"b", 2}, {"c", 3}}));

  store.DeleteAll();
  EXPECT_FALSE(store.HasKey("b"));
  ASSERT_TRUE(store.Flush());
  // Deleting everything still writes a file, one that holds an empty object.
  EXPECT_TRUE(OnDisk().empty());
  EXPECT_TRUE(engine::Log::Captured().empty());
}

// Setting an equal value or deleting an absent key leaves the store clean, and a Flush with
// nothing to do succeeds without touching the disk.
TEST_F(PrefStoreTest, FlushesOnlyWhenSomethingChanged) {
  WriteFile(file, R"({"a": 1})");
  PrefStore store(file);
  store.Load();
  EXPECT_FALSE(store.dirty());

  // If a flush wrote anyway, the file would come back.
  fs::remove(file);
  store.SetInt("a", 1);        // same value
  store.DeleteKey("missing");  // nothing to delete
  EXPECT_FALSE(store.dirty());
  EXPECT_TRUE(store.Flush());
  EXPECT_FALSE(fs::exists(file));

  store.SetInt("a", 2);
  EXPECT_TRUE(store.dirty());
  EXPECT_TRUE(store.Flush());
  EXPECT_FALSE(store.dirty());
  EXPECT_EQ(OnDisk(), (std::map<std::string, int>{{"a", 2}}));

  // Removed again after a real save, to show that the save left nothing more to write.
  fs::remove(file);
  EXPECT_TRUE(store.Flush());
  EXPECT_FALSE(fs::exists(file));
}

// A game without its folder's lock keeps its changes in memory and never
// writes the file another game may be saving; Flush says nothing was saved.
TEST_F(PrefStoreTest, KeptInMemoryTheFileIsNeverWritten) {
  WriteFile(file, R"({"a": 1})");
  PrefStore store(file);
  store.Load();
  store.KeepInMemory();
  EXPECT_TRUE(store.Flush()) << "nothing changed, nothing lost";
  store.SetInt("a", 2);
  // Retry::Now rules out the retry delay as the reason for the refusal.
  EXPECT_FALSE(store.Flush(PrefStore::Retry::Now));
  EXPECT_TRUE(store.dirty());
  EXPECT_EQ(store.GetInt("a"), 2);
  EXPECT_EQ(OnDisk(), (std::map<std::string, int>{{"a", 1}}));
  EXPECT_TRUE(store.inMemoryOnly());
}

// The main file is the truth, even beside a newer temporary. Load itself removes the leftover,
// without a log line and without making the store dirty.
TEST_F(PrefStoreTest, LeftoverTemporaryFromACrashIsIgnoredAndRemoved) {
  WriteFile(file, R"({"best": 70})");
  WriteFile(dir / "prefs.json.tmp", R"({"best": 9)");  // cut off mid-write
  PrefStore store(file);
  store.Load();
  EXPECT_EQ(store.GetInt("best"), 70);
  EXPECT_FALSE(store.dirty());
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"prefs.json"});
  EXPECT_TRUE(engine::Log::Captured().empty());
}

// ---- files that are broken in whole or in part ----

struct BadFile {
  // Also serves as the gtest name, so it must be unique and made of letters and digits.
  std::string name;
  std::string content;
  // True when the file as a whole is unusable and gets renamed; false when it stays in place and
  // only single entries are dropped.
  bool movedAside;
  std::map<std::string, int> kept;
  // In the order in which the warning lists them.
  std::vector<std::string> ignored;
};

// prefs.json.broken-YYYYMMDD-HHMMSS
bool IsBrokenName(const std::string& name) {
  // The 15 characters after the prefix are eight digits, a dash and six digits, so the dash sits
  // at offset 8. The cast is needed because isdigit is undefined for negative char values.
  const std::string prefix = "prefs.json.broken-";
  if (name.rfind(prefix, 0) != 0 || name.size() != prefix.size() + 15) return false;
  for (size_t i = prefix.size(); i < name.size(); ++i) {
    bool dash = i == prefix.size() + 8;
    if (dash ? name[i] != '-' : !std::isdigit(static_cast<unsigned char>(name[i]))) return false;
  }
  return true;
}

// n must not be negative, as the cast would turn it into a huge size to reserve.
std::string Repeat(const std::string& s, int n) {
  std::string out;
  out.reserve(s.size() * static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// Well-formed JSON of at least 2 MiB, so its size is the only thing wrong with it. The closing
// entry takes care of the comma the loop leaves behind.
std::string BigObject() {
  std::string s = "{";
  for (int i = 0; s.size() < 2u * 1024 * 1024; ++i) s += "\"key" + std::to_string(i) + "\": " + std::to_string(i) + ",";
  s += "\"last\": 1}";
  return s;
}

// The same bytes on every run. As 151 is odd, each stretch of 256 steps yields every byte value
// once, beginning 7, 158, 53.
std::string Garbage() {
  std::string s;
  for (int i = 0; i < 4096; ++i) s.push_back(static_cast<char>((i * 151 + 7) % 256));
  return s;
}

std::vector<BadFile> BadFiles() {
  // Properly balanced, but deep enough to exhaust the stack of a reader that recurses once per
  // level.
  const std::string deep = Repeat("[", 100000) + Repeat("]", 100000);
  // Anything but a single JSON object of reasonable size and depth is moved aside whole. Inside a
  // usable object each entry is judged alone: numbers outside the int range are dropped, not
  // clamped, and of duplicate keys the last decides, so x ends as 4 while y, whose last value is a
  // string, is ignored.
  return {
      {"Empty", "", true, {}, {}},
      {"Truncated", R"({"coins": 10, "lev)", true, {}, {}},
      {"BinaryGarbage", Garbage(), true, {}, {}},
      {"Array", "[1, 2, 3]", true, {}, {}},
      {"String", R"("coins")", true, {}, {}},
      {"Number", "12", true, {}, {}},
      {"TrailingJunk", R"({"coins": 1} {"coins": 2})", true, {}, {}},
      {"TwoMegabytes", BigObject(), true, {}, {}},
      {"DeeplyNested", deep, true, {}, {}},
      {"DeeplyNestedValue", R"({"coins": 1, "x": )" + deep + "}", true, {}, {}},
      {"WrongTypes",
       R"({"coins": 5, "s": "7", "b": true, "n": null, "f": 1.5, "o": {"coins": 2}, "a": [1], "e": 3})",
       false,
       {{"coins", 5}, {"e", 3}},
       {"s", "b", "n", "f", "o", "a"}},
      {"Beyond32Bits",
       R"({"big": 2147483648, "small": -2147483649, "huge": 123456789012345678901234, "max": 2147483647, "min": -2147483648})",
       false,
       {{"max", INT_MAX}, {"min", INT_MIN}},
       {"big", "small", "huge"}},
      {"NegativesStay",
       R"({"debt": -5, "zero": 0, "neg": -2147483648})",
       false,
       {{"debt", -5}, {"zero", 0}, {"neg", INT_MIN}},
       {}},
      {"DuplicateKeysLastWins",
       R"({"coins": 1, "coins": 2, "x": "bad", "x": 4, "y": 1, "y": "bad"})",
       false,
       {{"coins", 2}, {"x", 4}},
       {"y"}},
  };
}

class BadFileTest : public PrefStoreTest, public ::testing::WithParamInterface<BadFile> {};

// Checks both outcomes of a bad file: moved aside untouched with one line naming its new path, or
// left in place with at most one warning. Loading never rewrites the file; that is left to the
// next save.
TEST_P(BadFileTest, LoadsWhatItCanAndSaysSoOnce) {
  const BadFile& c = GetParam();
  WriteFile(file, c.content);
  PrefStore store(file);
  store.Load();

  std::vector<std::string> lines = engine::Log::Captured();
  if (c.movedAside) {
    ASSERT_FALSE(fs::exists(file));
    std::vector<std::string> names = dir.Names();
    ASSERT_EQ(names.size(), 1u);
    EXPECT_TRUE(IsBrokenName(names[0])) << names[0];
    EXPECT_EQ(ReadFile(dir / names[0]), c.content);  // nothing of the old file is lost
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find((dir / names[0]).string()), std::string::npos) << lines[0];
    EXPECT_FALSE(store.dirty());
  } else {
    EXPECT_EQ(ReadFile(file), c.content);
    if (c.ignored.empty()) {
      EXPECT_TRUE(lines.empty());
      EXPECT_FALSE(store.dirty());
    } else {
      ASSERT_EQ(lines.size(), 1u);
      EXPECT_EQ(lines[0].rfind("warning: ", 0), 0u) << lines[0];
      std::string listed;
      // Builds the tail of the warning, such as ": big, small, huge". The leading colon makes an
      // extra key in front of the first one fail the match.
      for (const std::string& key : c.ignored) listed += (listed.empty() ? ": " : ", ") + key;
      EXPECT_TRUE(lines[0].ends_with(listed)) << lines[0];  // the ignored keys, and only those
      // Dropped entries count as a change, so the Flush below writes the file without them.
      EXPECT_TRUE(store.dirty());
    }
  }

  for (const auto& [k, v] : c.kept) EXPECT_EQ(store.GetInt(k, 99), v) << k;
  for (const std::string& key : c.ignored) EXPECT_FALSE(store.HasKey(key)) << key;
  if (c.movedAside) {
    // Some of these files have a readable coins entry before the damage; nothing is salvaged from
    // them.
    EXPECT_FALSE(store.HasKey("coins"));
  }

  // The next save leaves a clean file with just the good entries.
  ASSERT_TRUE(store.Flush());
  if (c.movedAside) {
    EXPECT_FALSE(fs::exists(file));  // nothing changed, so nothing to write
  } else {
    EXPECT_EQ(OnDisk(), c.kept);
  }
}

INSTANTIATE_TEST_SUITE_P(Files, BadFileTest, ::testing::ValuesIn(BadFiles()),
                         [](const auto& info) { return info.param.name; });

// The loads follow each other so fast that their time stamps, exact only to the second, may be
// equal. All three contents must survive even so.
TEST_F(PrefStoreTest, BrokenFilesNeverOverwriteEachOther) {
  const std::vector<std::string> contents{"first", "second", "third"};
  for (const std::string& content : contents) {
    WriteFile(file, content);
    PrefStore store(file);
    store.Load();
  }
  std::vector<std::string> found;
  for (const std::string& name : dir.Names()) found.push_back(ReadFile(dir / name));
  // The folder listing need not follow the order of the loads.
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, (std::vector<std::string>{"first", "second", "third"}));
  EXPECT_EQ(engine::Log::Captured().size(), 3u);
}

// ---- saving fails ----

enum class Sabotage { TargetIsFolder, ReadOnlyFolder };

struct WriteFailure {
  std::string name;
  Sabotage sabotage;
};

class WriteFailureTest : public PrefStoreTest, public ::testing::WithParamInterface<WriteFailure> {
 protected:
  // Makes saving fail in one of two ways. A folder with something in it cannot be replaced by
  // renaming a file over it; a folder without write permission accepts no temporary, though its
  // files can still be read.
  void Break() {
    switch (GetParam().sabotage) {
      case Sabotage::TargetIsFolder:
        fs::remove(file);
        fs::create_directory(file);
        WriteFile(file / "keep", "x");
        break;
      case Sabotage::ReadOnlyFolder: fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec); break;
    }
  }
  // After the folder case no prefs file exists at all, so the next save has to create it from
  // memory.
  void Repair() {
    switch (GetParam().sabotage) {
      case Sabotage::TargetIsFolder: fs::remove_all(file); break;
      case Sabotage::ReadOnlyFolder: fs::permissions(dir.path(), fs::perms::owner_all); break;
    }
  }
  // The last good state survives the failed save, and no temporary is left.
  void ExpectIntact(const std::string& lastGood) {
    if (GetParam().sabotage == Sabotage::TargetIsFolder) {
      EXPECT_TRUE(fs::is_directory(file));
      EXPECT_EQ(ReadFile(file / "keep"), "x");
    } else {
      EXPECT_EQ(ReadFile(file), lastGood);
    }
    EXPECT_TRUE(engine::prefs_file::TempsOf(file).empty());
  }
  size_t ErrorLines() const {
    auto lines = engine::Log::Captured();
    return static_cast<size_t>(
        std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("error: ", 0) == 0; }));
  }
};

// Follows one store through failure, throttled retries, recovery and a second failure. The values
// in memory stay current throughout, and one run of failures gives one error line.
TEST_P(WriteFailureTest, KeepsOldFileAndValuesLogsOnceAndRetriesLater) {
  // Permissions do not stop root, so the save would succeed and the test would have nothing to
  // show.
  if (GetParam().sabotage == Sabotage::ReadOnlyFolder && ::geteuid() == 0) {
    GTEST_SKIP() << "root writes into read-only folders";
  }
  const std::string lastGood = R"({"coins": 1})";
  WriteFile(file, lastGood);
  auto now = std::chrono::steady_clock::time_point{} + std::chrono::hours(1);
  PrefStore store(file);
  // The store reads now through the reference, so moving the variable moves its clock.
  store.SetClock([&] { return now; });
  store.Load();
  store.SetInt("coins", 2);

  Break();
  EXPECT_FALSE(store.Flush());
  EXPECT_TRUE(store.dirty());
  EXPECT_EQ(store.GetInt("coins"), 2);
  ExpectIntact(lastGood);
  ASSERT_EQ(ErrorLines(), 1u);
  EXPECT_NE(engine::Log::Captured()[0].find(file.string()), std::string::npos);

  for (int frame = 0; frame < 5; ++frame) {
    now += std::chrono::milliseconds(700);
    // Each pass changes something, so there is always something to save; the last value is 4.
    store.SetInt("frame", frame);
    EXPECT_FALSE(store.Flush());
  }
  EXPECT_EQ(ErrorLines(), 1u);  // not once per frame
  ExpectIntact(lastGood);

  // Repaired, but the last attempt was just now: the retry waits its turn.
  Repair();
  now += std::chrono::milliseconds(100);
  EXPECT_FALSE(store.Flush());
  now += PrefStore::kRetryInterval;
  ASSERT_TRUE(store.Flush());
  EXPECT_FALSE(store.dirty());
  // The one successful retry carries everything changed during the failure.
  EXPECT_EQ(OnDisk(), (std::map<std::string, int>{{"coins", 2}, {"frame", 4}}));

  // After a success, a new failure is worth a new line.
  Break();
  store.SetInt("coins", 3);
  now += std::chrono::seconds(5);
  EXPECT_FALSE(store.Flush());
  EXPECT_EQ(ErrorLines(), 2u);
  Repair();
  // The clock has not moved since the failure, so a throttled retry would still be refused here.
  EXPECT_TRUE(store.Flush(PrefStore::Retry::Now));  // pause and quit do not wait
  EXPECT_EQ(OnDisk(), (std::map<std::string, int>{{"coins", 3}, {"frame", 4}}));
}

INSTANTIATE_TEST_SUITE_P(Cases, WriteFailureTest,
                         ::testing::Values(WriteFailure{"TargetIsFolder", Sabotage::TargetIsFolder},
                                           WriteFailure{"ReadOnlyFolder", Sabotage::ReadOnlyFolder}),
                         [](const auto& info) { return info.param.name; });

}  // namespace

namespace {

// ---- the background writer ----

// Holds posted jobs until the test runs them, and counts them.
class HeldWorker : public engine::Worker {
 public:
  void Post(std::function<void()> job) override {
    jobs.push_back(std::move(job));
    ++posted;
  }
  // Runs the jobs on the caller's thread. Without this, a Flush that waits for the writer would
  // return with its job still held.
  void WaitIdle() override { RunPending(); }
  void RunPending() override {
    while (!jobs.empty()) {
      // The job leaves the list before it runs, because it may post another one and so change the
      // vector. The loop then runs that one too.
      auto job = std::move(jobs.front());
      jobs.erase(jobs.begin());
      job();
    }
  }
  bool threaded() const override { return false; }
  std::vector<std::function<void()>> jobs;
  // Counts every job ever posted and does not go down when jobs run.
  int posted = 0;
};

TEST_F(PrefStoreTest, QueuedSavesWaitForTheWriterAndOnlyTheNewestIsWritten) {
  auto held = std::make_unique<HeldWorker>();
  // The store takes ownership on the next line; the reference stays valid for as long as the store
  // lives.
  HeldWorker& worker = *held;
  PrefStore store(file, std::move(held));
  store.Load();
  for (int coins = 1; coins <= 3; ++coins) {
    store.SetInt("coins", coins);
    // Handing the state to the writer is enough to clear the dirty flag, even though the file does
    // not exist yet.
    EXPECT_TRUE(store.Queue());
    EXPECT_FALSE(store.dirty());
  }
  EXPECT_FALSE(fs::exists(file)) << "the caller wrote the file itself";
  EXPECT_EQ(worker.posted, 1) << "one write was enough for three changes";
  // The waiting job writes the state as it is when the job runs, hence 3 and not 1.
  worker.RunPending();
  EXPECT_EQ(OnDisk(), (std::map<std::string, int>{{"coins", 3}}));
  EXPECT_TRUE(engine::prefs_file::TempsOf(file).empty());

  // Flush waits for the writer: done when it returns.
  store.SetInt("coins", 4);
  EXPECT_TRUE(store.Flush());
  EXPECT_EQ(OnDisk(), (std::map<std::string, int>{{"coins", 4}}));
}

// Saves faster than the spacing are held, not lost: the newest state goes out
// with the next write, and nothing that waits for the disk is kept waiting.
TEST_F(PrefStoreTest, SavesComingFasterThanTheSpacingAreHeldForTheNextWrite) {
  // Four ways to get a held save onto the disk, each tried from a fresh start.
  const std::vector<std::string> ends = {"a later queue", "flush", "wait for the writer", "closing the store"};
  for (const std::string& end : ends) {
    SCOPED_TRACE(end);
    fs::remove(file);
    auto held = std::make_unique<HeldWorker>();
    HeldWorker& worker = *held;
    auto now = std::chrono::steady_clock::time_point{} + std::chrono::hours(1);
    {
      PrefStore store(file, std::move(held));
      store.SetClock([&] { return now; });
      store.Load();
      store.SetInt("coins", 1);
      ASSERT_TRUE(store.Queue());
      worker.RunPending();
      EXPECT_EQ(OnDisk(), (std::map<std::string, int>{{"coins", 1}}));

      // Half the spacing after the first write, so both changes below are accepted but no job is
      // posted for them.
      now += PrefStore::kMinWriteSpacing / 2;
      store.SetInt("coins", 2);
      ASSERT_TRUE(store.Queue());
      store.SetInt("coins", 3);
      ASSERT_TRUE(store.Queue());
      EXPECT_FALSE(store.dirty()) << "a held save counts as queued";
      worker.RunPending();
      EXPECT_EQ(worker.posted, 1) << "written again within the spacing";
      EXPECT_EQ(OnDisk(), (std::map<std::string, int>{{"coins", 1}}));

      if (end == "a later queue") {
        // The two halves add up to the full spacing since the first write, which lets the held
        // save go.
        now += PrefStore::kMinWriteSpacing / 2;
        ASSERT_TRUE(store.Queue());  // nothing new changed: the held save goes
        worker.RunPending();
      } else if (end == "flush") {
        ASSERT_TRUE(store.Flush());
      } else if (end == "wait for the writer") {
        store.WaitForWriter();
      }
      // For the closing case the save goes out only when the store is destroyed at the end of this
      // block. The worker goes with it, so only the file can be checked, after the block.
      if (end != "closing the store") {
        EXPECT_EQ(worker.posted, 2);
        EXPECT_EQ(OnDisk(), (std::map<std::string, int>{{"coins", 3}}));
      }
    }
    EXPECT_EQ(OnDisk(), (std::map<std::string, int>{{"coins", 3}}));
  }
}

TEST_F(PrefStoreTest, AFailedBackgroundSaveLeavesTheStoreDirtyForTheRetry) {
  auto held = std::make_unique<HeldWorker>();
  HeldWorker& worker = *held;
  PrefStore store(file, std::move(held));
  store.Load();
  store.SetInt("coins", 7);
  fs::create_directory(file);  // nothing can be renamed over a folder
  EXPECT_TRUE(store.Queue());
  // The failure is not known yet: the job has not run.
  EXPECT_FALSE(store.dirty());
  worker.RunPending();
  // This call collects the result of the failed job, marks the store dirty again and, being
  // throttled, declines to retry so soon.
  EXPECT_FALSE(store.Queue(PrefStore::Retry::Throttled)) << "retried at once";
  EXPECT_TRUE(store.dirty()) << "the failure was not picked up";
  fs::remove(file);
  EXPECT_TRUE(store.Flush(PrefStore::Retry::Now));
  EXPECT_EQ(OnDisk(), (std::map<std::string, int>{{"coins", 7}}));
}

// Without a worker argument the store uses its own threaded writer. States queued in quick
// succession may be merged, so only the last one is sure to reach the disk, and WaitForWriter must
// also send out a held save before the file is read.
TEST_F(PrefStoreTest, TheThreadedWriterSavesEveryChangeInOrder) {
  PrefStore store(file);
  store.Load();
  for (int coins = 1; coins <= 200; ++coins) {
    store.SetInt("coins", coins);
    store.Queue();
  }
  store.WaitForWriter();
  EXPECT_EQ(OnDisk(), (std::map<std::string, int>{{"coins", 200}}));
  EXPECT_TRUE(engine::prefs_file::TempsOf(file).empty());
}

}  // namespace
