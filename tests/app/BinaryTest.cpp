// Runs the real morph-runner binary and checks what a user would see: the
// exit code and the lines on stdout and stderr.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <thread>

#ifndef MR_BINARY
#error "MR_BINARY must name the morph-runner binary"
#endif

// POSIX leaves this declaration to the program; Start copies the child's environment from it.
extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Outcome {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// A file that does not exist reads as an empty string, which lets the tests poll a log before the
// game has created it.
std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// nullopt in `env` unsets the variable.
using Env = std::map<std::string, std::optional<std::string>>;

// Gives each test its own folder, named by process and test so that parallel runs do not meet. The
// children's stdout and stderr go there too, under fixed names, so two children alive at once need
// different values of root_.
class BinaryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("mr-binary-" + std::to_string(getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override { fs::remove_all(root_); }

  // Starts the binary without waiting for it. The pointer arrays are filled only once their string
  // vectors are complete, because a growing vector moves its strings and would leave the pointers
  // dangling.
  pid_t Start(const std::vector<std::string>& args, const Env& env) {
    std::vector<std::string> envStrings;
    for (char** e = environ; *e; ++e) {
      std::string entry = *e;
      std::string name = entry.substr(0, entry.find('='));
      // Overridden names are left out here and added below only if they have a value, so none
      // appears twice and a nullopt one is gone.
      if (!env.contains(name)) envStrings.push_back(entry);
    }
    for (const auto& [name, value] : env) {
      if (value) envStrings.push_back(name + "=" + *value);
    }
    std::vector<char*> envp;
    for (auto& s : envStrings) envp.push_back(s.data());
    envp.push_back(nullptr);
    std::vector<std::string> argStrings = {MR_BINARY};
    argStrings.insert(argStrings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& s : argStrings) argv.push_back(s.data());
    argv.push_back(nullptr);

    std::string outPath = (root_ / "stdout").string();
    std::string errPath = (root_ / "stderr").string();
    pid_t pid = fork();
    if (pid == 0) {
      // Files need no reader while the child runs, so it cannot block on a full pipe. O_TRUNC
      // clears the output of an earlier run in the same test.
      int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(out, 1);
      dup2(err, 2);
      execve(argv[0], argv.data(), envp.data());
      // Reached only if execve failed. _exit keeps the forked copy of the test program from
      // running on or calling its exit handlers, and 127 shows up as the exit code.
      _exit(127);
    }
    return pid;
  }

  // Blocks with no time limit, so the child must end by itself or have been signalled. The output
  // is read only after that, when it is complete.
  Outcome Wait(pid_t pid) {
    Outcome o;
    int status = 0;
    waitpid(pid, &status, 0);
    // A death by signal is reported as a shell does: SIGKILL, which is 9, gives 137, while a
    // normal exit with 2 gives 2.
    o.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    o.out = ReadFile(root_ / "stdout");
    o.err = ReadFile(root_ / "stderr");
    return o;
  }

  Outcome Run(const std::vector<std::string>& args, const Env& env = {}) {
    return Wait(Start(args, env));
  }

  fs::path root_;
};

TEST_F(BinaryTest, BadCommandLinesExitTwoWithOneLine) {
  const std::vector<std::string> cases[] = {
      {"--levels", "x"}, {"--bogus"}, {"--headless", "--screenshot", "5:a.png"}, {"--window=big"}};
  for (const auto& args : cases) {
    Outcome o = Run(args);
    EXPECT_EQ(o.exitCode, 2) << args[0];
    // rfind from position 0 can match only at the start, so this is a prefix test; with the
    // newline count it means a single line with the program's name.
    EXPECT_EQ(o.err.rfind("morph-runner: ", 0), 0u) << o.err;
    EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
    EXPECT_EQ(o.out, "");
  }
  EXPECT_EQ(Run({"--levels", "x"}).err,
            "morph-runner: --levels expects a positive integer, got 'x'\n");
}

TEST_F(BinaryTest, HelpAndVersionExitZero) {
  Outcome help = Run({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find("--autoplay[=MODE]"), std::string::npos);
  Outcome version = Run({"--version"});
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.out.rfind("morph-runner ", 0), 0u) << version.out;
  EXPECT_EQ(std::count(version.out.begin(), version.out.end(), '\n'), 1);
}

TEST_F(BinaryTest, HeadlessFramesRunInTheXdgDataFolder) {
  Outcome o = Run({"--headless", "--frames", "30", "--seed", "5"},
                  {{"XDG_DATA_HOME", root_.string()}});
  EXPECT_EQ(o.exitCode, 0) << o.err;
  fs::path data = root_ / "morph-runner";
  ASSERT_TRUE(fs::is_directory(data));
  std::string log = ReadFile(data / "log.txt");
  EXPECT_NE(log.find("stopped after 30 frames"), std::string::npos) << log;
  EXPECT_NE(log.find("random seed 5"), std::string::npos) << log;
}

// XDG_DATA_HOME points at a folder that must not even be created, since the flag wins. The broken
// settings are logged and left byte for byte as they were.
TEST_F(BinaryTest, DataDirFlagWinsAndBadSettingsDoNotStopTheGame) {
  fs::path data = root_ / "given" / "deep";
  fs::create_directories(data);
  std::ofstream(data / "settings.json") << "{broken";
  Outcome o = Run({"--headless", "--frames=2", "--data-dir=" + data.string()},
                  {{"XDG_DATA_HOME", (root_ / "xdg").string()}});
  EXPECT_EQ(o.exitCode, 0) << o.err;
  EXPECT_FALSE(fs::exists(root_ / "xdg"));
  EXPECT_NE(ReadFile(data / "log.txt").find("settings.json is not valid JSON"), std::string::npos);
  EXPECT_EQ(ReadFile(data / "settings.json"), "{broken");
}

TEST_F(BinaryTest, AnUncreatableDataFolderExitsOne) {
  // Nothing can be created below a plain file, whatever the user's permissions, so this fails for
  // root as well.
  std::ofstream(root_ / "plain-file") << "x";
  Outcome o = Run({"--headless", "--frames", "1", "--data-dir", (root_ / "plain-file" / "d").string()});
  EXPECT_EQ(o.exitCode, 1);
  EXPECT_NE(o.err.find("morph-runner: cannot create the data folder"), std::string::npos) << o.err;
}

TEST_F(BinaryTest, NoDisplayExitsOneNamingHeadless) {
  // Naming the x11 driver keeps SDL from falling back to one that needs no display.
  Outcome o = Run({"--frames", "1", "--data-dir", root_.string()},
                  {{"DISPLAY", std::nullopt},
                   {"WAYLAND_DISPLAY", std::nullopt},
                   {"SDL_VIDEODRIVER", "x11"}});
  EXPECT_EQ(o.exitCode, 1) << o.err;
  EXPECT_NE(o.err.find("morph-runner: cannot open a window ("), std::string::npos) << o.err;
  EXPECT_NE(o.err.find("); run with --headless\n"), std::string::npos) << o.err;
}

TEST_F(BinaryTest, TerminateSignalsQuitCleanly) {
  // SIGHUP is what a closed terminal sends.
  for (int signal : {SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal));
    // A folder for each signal, so the second pass cannot take the first one's log for its own
    // game's start.
    fs::path data = root_ / ("data-" + std::to_string(signal));
    fs::path report = root_ / ("report-" + std::to_string(signal) + ".json");
    pid_t pid = Start({"--headless", "--data-dir", data.string(), "--report", report.string()}, {});
    // Wait until the loop is surely running and the signal is ours to handle.
    // Bounded, so a broken binary fails instead of hanging.
    fs::path log = data / "log.txt";
    auto running = [&] { return ReadFile(log).find("running headless") != std::string::npos; };
    // At most 1000 waits of 20 ms, about 20 s.
    for (int i = 0; i < 1000 && !running(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // FAIL returns from the test, so the child is killed and reaped first.
    if (!running()) {
      kill(pid, SIGKILL);
      Wait(pid);
      FAIL() << "the game did not start";
    }
    kill(pid, signal);
    Outcome o = Wait(pid);
    // Unhandled, the signals would give 143 for SIGTERM and 129 for SIGHUP.
    EXPECT_EQ(o.exitCode, 0) << o.err;
    EXPECT_NE(ReadFile(log).find("stopped after"), std::string::npos);
    // The run ended as a quit does: with its report.
    EXPECT_NE(ReadFile(report).find("\"frames\""), std::string::npos) << o.err;
  }
}

// A second game on the same data folder would roll the first one's progress
// back: it says so and leaves. A folder whose game was killed is free again.
TEST_F(BinaryTest, OneGamePerDataFolder) {
  fs::path data = root_ / "data";
  pid_t first = Start({"--headless", "--data-dir", data.string()}, {});
  auto running = [&] { return ReadFile(data / "log.txt").find("running headless") != std::string::npos; };
  for (int i = 0; i < 1000 && !running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_TRUE(running());

  // Not the same files for both: each child's output goes to its own folder.
  fs::path secondRoot = root_ / "second";
  fs::create_directories(secondRoot);
  // Start and Wait find the output files through root_. The data path was built before the swap,
  // so both games still share that folder; swapping back lets TearDown remove everything.
  std::swap(root_, secondRoot);
  Outcome second = Run({"--headless", "--frames", "5", "--data-dir", data.string()});
  std::swap(root_, secondRoot);
  EXPECT_EQ(second.exitCode, 1) << second.err;
  // execve keeps the process number, so the pid from fork is the one the message must name.
  EXPECT_EQ(second.err, "morph-runner: the data folder " + data.string() + " is in use by another morph-runner (process " +
                            std::to_string(first) + "); use another --data-dir\n");
  // The one line was all it did: the log shows one start in that folder.
  const std::string log = ReadFile(data / "log.txt");
  const std::string start = " in " + data.string() + "\n";
  EXPECT_NE(log.find(start), std::string::npos) << log;
  // Searching again from one past the first match must find nothing.
  EXPECT_EQ(log.find(start, log.find(start) + 1), std::string::npos) << log;

  // SIGKILL lets the game clean up nothing, so the folder must become free without its help. Wait
  // makes sure the process is gone before the next start.
  kill(first, SIGKILL);
  Wait(first);
  Outcome after = Run({"--headless", "--frames", "5", "--data-dir", data.string()});
  EXPECT_EQ(after.exitCode, 0) << after.err;
}

// Output flags that would overwrite the player's data are a bad command line;
// a report that cannot be written is found out before the run.
TEST_F(BinaryTest, OutputsThatWouldHurtTheSaveExitTwo) {
  fs::path data = root_ / "data";
  fs::create_directories(data);
  const std::string prefs = "{\n  \"PLAYER_CURLEVEL\": 40\n}\n";
  std::ofstream(data / "prefs.json") << prefs;
  fs::create_symlink(data / "prefs.json", root_ / "link.json");
  // The first six name files in the data folder, some through a "." or a symlink, so comparing the
  // plain text of the paths would not be enough. Several do not exist yet and must be refused all
  // the same. The last two cannot be written: a missing folder and a directory.
  const std::vector<std::string> cases[] = {
      {"--report", (data / "prefs.json").string()},
      {"--report", (data / "." / "log.txt").string()},
      {"--report", (root_ / "link.json").string()},
      {"--screenshot", "5:" + (data / "prefs.json").string()},
      {"--screenshot", "5:" + (data / "settings.json").string()},
      {"--record", (data / "analytics.jsonl").string()},
      {"--report", (root_ / "no-such-folder" / "r.json").string()},
      {"--report", root_.string()},
  };
  for (auto args : cases) {
    SCOPED_TRACE(args[1]);
    // No --headless here: together with --screenshot it is an error of its own and would give exit
    // code 2 for the wrong reason.
    args.insert(args.end(), {"--frames", "2", "--data-dir", data.string()});
    Outcome o = Run(args);
    EXPECT_EQ(o.exitCode, 2) << o.err;
    EXPECT_EQ(o.err.rfind("morph-runner: ", 0), 0u) << o.err;
    EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
    EXPECT_EQ(ReadFile(data / "prefs.json"), prefs);
  }
  EXPECT_FALSE(fs::exists(data / "log.txt")) << "a refused run touched the data folder";
}

// /dev/full can be opened but refuses every write for lack of space. It therefore passes the check
// before the run and fails only at the end, with 1 instead of 2.
TEST_F(BinaryTest, AReportThatCannotBeWrittenAtTheEndFailsTheRun) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  Outcome o = Run({"--headless", "--frames", "3", "--data-dir", (root_ / "data").string(), "--report", "/dev/full"});
  EXPECT_EQ(o.exitCode, 1) << o.err;
  EXPECT_NE(o.err.find("morph-runner: cannot write the report to '/dev/full'"), std::string::npos) << o.err;
}

}  // namespace
