// A full disk and a read-only data folder: the game says so once, plays on,
// and leaves the last good preference file as it was.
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
  Outcome Play(const ChildOptions& options = {}) {
    const fs::path scratch = root_.path() / "child";
    const fs::path report = scratch / "report.json";
    // The game's own log file may not be writable either: read its stderr.
    Outcome o = RunGame({"--headless", "--autoplay=best", "--levels", "1", "--seed", "2", "--data-dir", data_.string(),
                         "--report", report.string()},
                        scratch, options);
    EXPECT_EQ(o.signal, 0) << o.err;
    EXPECT_EQ(o.exitCode, 0) << o.err;
    EXPECT_EQ(SanitizerReport(o.err), "");
    if (!options.fileSizeLimit) {  // under a size limit the report cannot be written either
      auto doc = nlohmann::json::parse(ReadFile(report), nullptr, false);
      EXPECT_TRUE(doc.is_object() && doc["levels"]["finished"] == 1) << "the game did not play on\n" << o.err;
    }
    return o;
  }

  void ExpectOneLineAndGoodFileKept(const Outcome& o) {
    EXPECT_EQ(LinesWith(o.err, {"could not save preferences"}).size(), 1u) << o.err;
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
  ExpectOneLineAndGoodFileKept(o);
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
  ExpectOneLineAndGoodFileKept(o);
  if (!mounted_) fs::permissions(data_, fs::perms::owner_all);
}

}  // namespace
