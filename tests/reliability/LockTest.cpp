// Whatever stands at the data folder's lock file's name (a folder, links,
// a FIFO, a second name of another file), two games started on the folder
// at the same moment never both play: one holds the lock and the other says
// the folder is in use, or both refuse in one line.
#include "tests/reliability/Child.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace fs = std::filesystem;
using namespace reliability;

namespace {

constexpr const char* kLock = "instance.lock";
const std::string kOutside = "the player's own file\n";

struct Case {
  const char* name;
  std::function<void(const fs::path& lock, const fs::path& outside)> setUp;
  bool refused;  // a folder: nobody plays; else the odd file is replaced
};

const Case kCases[] = {
    {"Folder", [](const fs::path& l, const fs::path&) { fs::create_directories(l / "inside"); }, true},
    {"LinkToAFile", [](const fs::path& l, const fs::path& o) { fs::create_symlink(o, l); }, false},
    {"DanglingLink", [](const fs::path& l, const fs::path& o) { fs::create_symlink(o.parent_path() / "gone", l); },
     false},
    {"Fifo", [](const fs::path& l, const fs::path&) { ASSERT_EQ(::mkfifo(l.c_str(), 0644), 0); }, false},
    {"LinkToDevNull", [](const fs::path& l, const fs::path&) { fs::create_symlink("/dev/null", l); }, false},
    {"SecondNameOfAFile", [](const fs::path& l, const fs::path& o) { fs::create_hard_link(o, l); }, false},
};

class OddLock : public ::testing::TestWithParam<Case> {};

bool Running(const fs::path& data) { return ReadFile(data / "log.txt").find("running headless") != std::string::npos; }

TEST_P(OddLock, NeverTwoGamesOnOneFolder) {
  const Case& c = GetParam();
  TempFolder root("lock");
  const fs::path data = root.path() / "data";
  fs::create_directories(data);
  const fs::path outside = root.path() / "outside.txt";
  WriteFile(outside, kOutside);
  c.setUp(data / kLock, outside);

  // Both at once, with no end of their own: only a held lock lets one play on.
  const std::vector<std::string> args = {"--headless", "--data-dir", data.string()};
  const pid_t first = StartGame(args, root.path() / "first");
  const pid_t second = StartGame(args, root.path() / "second");
  if (c.refused) {
    for (pid_t pid : {first, second}) {
      Outcome o = WaitGame(pid, root.path() / (pid == first ? "first" : "second"), 60);
      EXPECT_EQ(o.exitCode, 1) << o.err;
      EXPECT_EQ(o.err, "morph-runner: the lock file " + (data / kLock).string() +
                           " is a folder; remove it, or use another --data-dir\n");
    }
    EXPECT_TRUE(fs::is_directory(data / kLock / "inside"));
    EXPECT_FALSE(fs::exists(data / "prefs.json"));
    return;
  }
  for (int i = 0; i < 1500 && !Running(data); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_TRUE(Running(data)) << ReadFile(data / "log.txt");
  // The loser leaves at once, but a loaded machine may take a while to start
  // it: wait until one of them has said the folder is in use.
  auto saidInUse = [&] {
    for (const char* name : {"first", "second"}) {
      if (ReadFile(root.path() / name / "stderr").find(" is in use by another morph-runner") != std::string::npos) {
        return true;
      }
    }
    return false;
  };
  for (int i = 0; i < 3000 && !saidInUse(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ::kill(first, SIGTERM);
  ::kill(second, SIGTERM);
  const Outcome a = WaitGame(first, root.path() / "first", 60);
  const Outcome b = WaitGame(second, root.path() / "second", 60);
  const int inUse = (a.exitCode == 1) + (b.exitCode == 1);
  const int played = (a.exitCode == 0) + (b.exitCode == 0);
  EXPECT_EQ(inUse, 1) << a.err << "\n---\n" << b.err;
  EXPECT_EQ(played, 1) << a.err << "\n---\n" << b.err;
  const Outcome& loser = a.exitCode == 1 ? a : b;
  EXPECT_NE(loser.err.find(" is in use by another morph-runner"), std::string::npos) << loser.err;
  EXPECT_EQ(LinesWith(ReadFile(data / "log.txt"), {"running headless"}).size(), 1u) << ReadFile(data / "log.txt");
  EXPECT_EQ(LinesWith(ReadFile(data / "log.txt"), {"replaced it with a plain file"}).size(), 1u)
      << ReadFile(data / "log.txt");
  // Only the name was replaced: what it led to is as it was.
  EXPECT_EQ(ReadFile(outside), kOutside);
  struct stat st {};
  ASSERT_EQ(::lstat((data / kLock).c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  EXPECT_EQ(st.st_nlink, 1u);
  EXPECT_TRUE(fs::exists("/dev/null") && fs::is_character_file("/dev/null"));
}

INSTANTIATE_TEST_SUITE_P(Cases, OddLock, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
