// A full disk and a read-only data folder: the game says so once, plays on,
// leaves the last good preference file as it was, and at the end says in one
// line that the progress was not saved, with an exit code that is not 0. A
// recording cut by a full disk plays back to where it was written.
#include "engine/prefs/PrefsFile.h"
#include "tests/reliability/Child.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace fs = std::filesystem;
using namespace reliability;

namespace {

// Missing CURRENT_PLAYER_SKIN_INDEX: the game's quit save has something new to write.
const std::string kGoodPrefs = "{\n  \"PLAYER_COIN\": 100,\n  \"PLAYER_CURLEVEL\": 5\n}\n";

constexpr uid_t kNobody = 65534;

class Disk : public ::testing::Test {
 protected:
  TempFolder root_{"disk"};
  fs::path data_ = root_.path() / "data";
  bool mounted_ = false;

  void SetUp() override { fs::create_directories(data_); }
  void TearDown() override {
    if (mounted_) umount2(data_.c_str(), MNT_DETACH);
  }

  // A tiny RAM disk over the data folder; root only. MR_NO_MOUNT=1 tries the
  // ways taken where mounting is not allowed.
  bool MountTmpfs(const char* options) {
    if (geteuid() != 0 || std::getenv("MR_NO_MOUNT")) return false;
    if (mount("tmpfs", data_.c_str(), "tmpfs", 0, options) != 0) {
      std::fprintf(stderr, "cannot mount a tmpfs (%s)\n", std::strerror(errno));
      return false;
    }
    mounted_ = true;
    return true;
  }

  // Fills what is left of the folder's disk.
  void Fill() {
    std::ofstream filler(data_ / "filler", std::ios::binary);
    std::string block(512, 'f');
    while (filler.write(block.data(), static_cast<std::streamsize>(block.size()))) filler.flush();
  }

  // Plays a whole level, so the level's end saves too, not only the quit.
  Outcome Play(const ChildOptions& options = {}, int exitCode = 1) {
    const fs::path scratch = root_.path() / "child";
    const fs::path report = scratch / "report.json";
    // The game's own log file may not be writable either: read its stderr.
    Outcome o = RunGame({"--headless", "--autoplay=best", "--levels", "1", "--seed", "2", "--data-dir", data_.string(),
                         "--report", report.string()},
                        scratch, options);
    EXPECT_EQ(o.signal, 0) << o.err;
    EXPECT_EQ(o.exitCode, exitCode) << o.err;
    EXPECT_EQ(SanitizerReport(o.err), "");
    if (!options.fileSizeLimit) {  // under a size limit the report cannot be written either
      auto doc = nlohmann::json::parse(ReadFile(report), nullptr, false);
      EXPECT_TRUE(doc.is_object() && doc["levels"]["finished"] == 1) << "the game did not play on\n" << o.err;
    }
    return o;
  }

  // `line`: what says the save failed while playing; `end`: the last word.
  void ExpectLinesAndGoodFileKept(const Outcome& o, const std::vector<std::string>& line,
                                  const std::vector<std::string>& end) {
    EXPECT_EQ(LinesWith(o.err, line).size(), 1u) << o.err;
    EXPECT_EQ(LinesWith(o.err, end).size(), 1u) << o.err;
    EXPECT_EQ(ReadFile(data_ / "prefs.json"), kGoodPrefs);
    EXPECT_TRUE(engine::prefs_file::TempsOf(data_ / "prefs.json").empty());
  }
};

TEST_F(Disk, FullDiskKeepsTheLastGoodFile) {
  ChildOptions options;
  if (MountTmpfs("size=64k,mode=0755")) {
    WriteFile(data_ / "prefs.json", kGoodPrefs);
    Fill();
  } else {
    // No tmpfs: a file size limit makes every write past it fail, as a full disk does.
    std::fprintf(stderr, "no tmpfs here; a file size limit stands in for the full disk\n");
    WriteFile(data_ / "prefs.json", kGoodPrefs);
    options.fileSizeLimit = 16;
  }
  Outcome o = Play(options);
  ExpectLinesAndGoodFileKept(o, {"could not save preferences"},
                             {"morph-runner: the last progress was not saved to " + (data_ / "prefs.json").string()});
}

TEST_F(Disk, ReadOnlyFolderKeepsTheLastGoodFile) {
  ChildOptions options;
  if (MountTmpfs("size=1m,mode=0755")) {
    WriteFile(data_ / "prefs.json", kGoodPrefs);
    ASSERT_EQ(mount("tmpfs", data_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=1m"), 0) << std::strerror(errno);
  } else if (geteuid() != 0) {
    WriteFile(data_ / "prefs.json", kGoodPrefs);
    fs::permissions(data_, fs::perms::owner_read | fs::perms::owner_exec);
  } else {
    // Root without mounts: play as nobody in a folder nobody may not write.
    WriteFile(data_ / "prefs.json", kGoodPrefs);
    fs::permissions(root_.path(), fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(data_, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    fs::create_directories(root_.path() / "child");
    ASSERT_EQ(chown((root_.path() / "child").c_str(), kNobody, kNobody), 0);
    options.uid = kNobody;
  }
  Outcome o = Play(options);
  // No lock file can be made there, so the game does not try to save at all.
  ExpectLinesAndGoodFileKept(o, {"cannot open the lock file", "this run's progress will not be saved"},
                             {"morph-runner: this run's progress was not saved: the data folder could not be locked"});
  if (!mounted_) fs::permissions(data_, fs::perms::owner_all);
}

// The disk fills while a run is recorded: the file ends where the disk did,
// perhaps in the middle of a line, and plays back to there.
TEST_F(Disk, ARecordingCutByAFullDiskPlaysBackToWhereItWasWritten) {
  const fs::path file = root_.path() / "cut.replay";
  ChildOptions options;
  options.fileSizeLimit = 2500;  // the header and some of the run
  Outcome rec = RunGame({"--headless", "--autoplay=best", "--levels", "2", "--seed", "2", "--data-dir", data_.string(),
                         "--record", file.string()},
                        root_.path() / "rec", options);
  EXPECT_EQ(rec.signal, 0) << rec.err;
  EXPECT_EQ(LinesWith(rec.err, {"cannot write the recording to", "it ends at frame"}).size(), 1u) << rec.err;
  const std::string text = ReadFile(file);
  ASSERT_EQ(text.size(), 2500u);
  ASSERT_EQ(text.find("\"end\""), std::string::npos);
  // The last frame written whole.
  const std::string whole = text.substr(0, text.rfind('\n'));
  const size_t f = whole.rfind("{\"f\":");
  ASSERT_NE(f, std::string::npos);
  const long last = std::stol(whole.substr(f + 5));

  const fs::path report = root_.path() / "replayed.json";
  Outcome play = RunGame({"--headless", "--replay", file.string(), "--report", report.string()}, root_.path() / "play");
  EXPECT_EQ(play.exitCode, 2) << play.err;
  EXPECT_EQ(LinesWith(play.err, {"morph-runner: " + file.string() + ": cut short (no end line): played the " +
                                 std::to_string(last) + " frames it holds"})
                .size(),
            1u)
      << play.err;
  auto doc = nlohmann::json::parse(ReadFile(report), nullptr, false);
  ASSERT_TRUE(doc.is_object()) << play.err;
  EXPECT_EQ(doc["frames"], last);
}

}  // namespace
