// Runs the real morph-runner binary and checks what a user would see: the
// exit code and the lines on stdout and stderr.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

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

class BinaryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("mr-binary-" + std::to_string(getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override { fs::remove_all(root_); }

  // `program` is the game unless named; `cwd` is where it starts (here unless named).
  pid_t Start(const std::vector<std::string>& args, const Env& env, const std::string& program = MR_BINARY,
              const fs::path& cwd = {}) {
    std::vector<std::string> envStrings;
    for (char** e = environ; *e; ++e) {
      std::string entry = *e;
      std::string name = entry.substr(0, entry.find('='));
      if (!env.contains(name)) envStrings.push_back(entry);
    }
    for (const auto& [name, value] : env) {
      if (value) envStrings.push_back(name + "=" + *value);
    }
    std::vector<char*> envp;
    for (auto& s : envStrings) envp.push_back(s.data());
    envp.push_back(nullptr);
    std::vector<std::string> argStrings = {program};
    argStrings.insert(argStrings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& s : argStrings) argv.push_back(s.data());
    argv.push_back(nullptr);

    std::string outPath = (root_ / "stdout").string();
    std::string errPath = (root_ / "stderr").string();
    pid_t pid = fork();
    if (pid == 0) {
      int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(out, 1);
      dup2(err, 2);
      if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(126);
      execve(argv[0], argv.data(), envp.data());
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

  Outcome Run(const std::vector<std::string>& args, const Env& env = {}) { return Wait(Start(args, env)); }
  Outcome RunIn(const fs::path& cwd, const std::string& program, const std::vector<std::string>& args,
                const Env& env = {}) {
    return Wait(Start(args, env, program, cwd));
  }

  fs::path root_;
};

TEST_F(BinaryTest, BadCommandLinesExitTwoWithOneLine) {
  const std::vector<std::string> cases[] = {
      {"--levels", "x"}, {"--bogus"}, {"--headless", "--screenshot", "5:a.png"}, {"--window=big"}};
  for (const auto& args : cases) {
    Outcome o = Run(args);
    EXPECT_EQ(o.exitCode, 2) << args[0];
    EXPECT_EQ(o.err.rfind("morph-runner: ", 0), 0u) << o.err;
    EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
    EXPECT_EQ(o.out, "");
  }
  EXPECT_EQ(Run({"--levels", "x"}).err, "morph-runner: --levels expects a positive integer, got 'x'\n");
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
  Outcome o = Run({"--headless", "--frames", "30", "--seed", "5"}, {{"XDG_DATA_HOME", root_.string()}});
  EXPECT_EQ(o.exitCode, 0) << o.err;
  fs::path data = root_ / "morph-runner";
  ASSERT_TRUE(fs::is_directory(data));
  std::string log = ReadFile(data / "log.txt");
  EXPECT_NE(log.find("stopped after 30 frames"), std::string::npos) << log;
  EXPECT_NE(log.find("random seed 5"), std::string::npos) << log;
}

TEST_F(BinaryTest, DataDirFlagWinsAndBadSettingsDoNotStopTheGame) {
  fs::path data = root_ / "given" / "deep";
  fs::create_directories(data);
  std::ofstream(data / "settings.json") << "{broken";
  Outcome o =
      Run({"--headless", "--frames=2", "--data-dir=" + data.string()}, {{"XDG_DATA_HOME", (root_ / "xdg").string()}});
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
  Outcome o = Run({"--frames", "1", "--data-dir", root_.string()},
                  {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}, {"SDL_VIDEODRIVER", "x11"}});
  EXPECT_EQ(o.exitCode, 1) << o.err;
  EXPECT_NE(o.err.find("morph-runner: cannot open a window ("), std::string::npos) << o.err;
  EXPECT_NE(o.err.find("); run with --headless\n"), std::string::npos) << o.err;
}

// With no display, whatever SDL would fall back to: the game says to use
// --headless. Only a driver asked for by name is used.
TEST_F(BinaryTest, NoDisplayWithNoDriverSetExitsOneNamingHeadless) {
  struct Case {
    const char* what;
    Env env;
  };
  const Case cases[] = {
      {"no driver set",
       {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}, {"SDL_VIDEODRIVER", std::nullopt}}},
      {"an empty driver", {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}, {"SDL_VIDEODRIVER", ""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Outcome o = Run({"--frames", "10", "--data-dir", (root_ / "data").string()}, c.env);
    EXPECT_EQ(o.exitCode, 1) << o.err;
    EXPECT_NE(o.err.find("morph-runner: cannot open a window (no display to show it on); run with --headless\n"),
              std::string::npos)
        << o.err;
    EXPECT_EQ(ReadFile(root_ / "data" / "log.txt").find("running in the window"), std::string::npos);
  }
}

// ./play as a user types it: the report alone on standard output, and every
// relative path meaning where the user stands. The asan build stands in for
// the release one (already built: the build says "no work to do").
TEST_F(BinaryTest, PlayGivesPureJsonAndResolvesPathsWhereTheUserStands) {
  const fs::path here = root_ / "where-the-user-stands";
  fs::create_directories(here);
  const std::string play = std::string(MR_SOURCE_DIR) + "/play";
  const Env env = {{"MR_PLAY_PRESET", std::string(MR_PRESET)}};
  Outcome json =
      RunIn(here, play, {"--headless", "--frames", "20", "--seed", "3", "--data-dir", "d", "--report", "-"}, env);
  ASSERT_EQ(json.exitCode, 0) << json.err;
  const auto doc = nlohmann::json::parse(json.out, nullptr, false);
  ASSERT_FALSE(doc.is_discarded()) << "not JSON on standard output:\n" << json.out;
  EXPECT_EQ(doc["frames"], 20);
  EXPECT_TRUE(fs::is_regular_file(here / "d" / "prefs.json") || fs::is_regular_file(here / "d" / "log.txt"));

  Outcome rec = RunIn(here, play,
                      {"--headless", "--frames", "20", "--seed", "3", "--data-dir", "d2", "--report", "r.json",
                       "--record", "mine.replay"},
                      env);
  ASSERT_EQ(rec.exitCode, 0) << rec.err;
  EXPECT_TRUE(fs::is_regular_file(here / "r.json"));
  EXPECT_TRUE(fs::is_regular_file(here / "mine.replay"));
  EXPECT_TRUE(fs::is_directory(here / "d2"));
  EXPECT_FALSE(fs::exists(fs::path(MR_SOURCE_DIR) / "mine.replay")) << "written in the repository";
  Outcome again = RunIn(here, play, {"--headless", "--replay", "mine.replay", "--report", "-"}, env);
  ASSERT_EQ(again.exitCode, 0) << again.err;
  EXPECT_FALSE(nlohmann::json::parse(again.out, nullptr, false).is_discarded()) << again.out;
}

// A session someone played by hand, slowly: no level begins for longer than
// the autoplayer's stall guard waits. Its replay plays to its last frame; a
// plain headless run nobody plays ends with 0, not the stall's 3.
TEST_F(BinaryTest, ASlowHandPlayedSessionReplaysToItsLastFrame) {
  Outcome rec = Run({"--headless", "--frames", "3", "--seed", "9", "--data-dir", (root_ / "d").string(), "--record",
                     (root_ / "short.replay").string()});
  ASSERT_EQ(rec.exitCode, 0) << rec.err;
  std::string header = ReadFile(root_ / "short.replay");
  header = header.substr(0, header.find('\n'));
  // As a window records it: a slow frame clock, six minutes with no level begun.
  const std::string ft = "\"frame_time\":";
  const size_t at = header.find(ft);
  ASSERT_NE(at, std::string::npos) << header;
  header.replace(at, header.find(',', at) - at, ft + "0.1");
  header.replace(header.find("\"headless\":true"), 15, "\"headless\":false");
  header.replace(header.find("\"frames\":3"), 10, "\"frames\":null");
  std::string text = header + "\n{\"f\":1,\"screen\":[540,960]}\n";
  for (long f = 100; f <= 3600; f += 100) text += "{\"f\":" + std::to_string(f) + ",\"move\":[10,10]}\n";
  text += "{\"end\":3600}\n";
  std::ofstream(root_ / "slow.replay") << text;
  Outcome play = Run({"--headless", "--replay", (root_ / "slow.replay").string(), "--report", "-"});
  EXPECT_EQ(play.exitCode, 0) << play.err;
  const auto doc = nlohmann::json::parse(play.out, nullptr, false);
  ASSERT_TRUE(doc.is_object()) << play.out << play.err;
  EXPECT_EQ(doc["frames"], 3600);

  // Cut at a line end (no end line): played to what is there, then said, with 2.
  text = text.substr(0, text.rfind("{\"end\""));
  std::ofstream(root_ / "cut.replay") << text;
  Outcome cut = Run({"--headless", "--replay", (root_ / "cut.replay").string(), "--report", "-"});
  EXPECT_EQ(cut.exitCode, 2) << cut.err;
  EXPECT_NE(cut.err.find(": cut short (no end line): played the 3600 frames it holds\n"), std::string::npos) << cut.err;
  EXPECT_EQ(nlohmann::json::parse(cut.out, nullptr, false).value("frames", 0), 3600) << cut.out;

  Outcome idle = Run({"--headless", "--data-dir", (root_ / "idle").string(), "--report", "-"});
  EXPECT_EQ(idle.exitCode, 0) << idle.err;
  EXPECT_NE(idle.err.find("morph-runner: nobody plays a headless run without --autoplay"), std::string::npos)
      << idle.err;
}

// render-sounds: --help is help, a flag is never a folder, a missing parent is said.
TEST_F(BinaryTest, RenderSoundsHelpAndFolders) {
  const std::string tool = MR_RENDER_SOUNDS;
  Outcome help = RunIn(root_, tool, {"--help"});
  EXPECT_EQ(help.exitCode, 0) << help.err;
  EXPECT_EQ(help.out.rfind("usage: render-sounds DIR", 0), 0u) << help.out;
  Outcome flag = RunIn(root_, tool, {"--hlep"});
  EXPECT_EQ(flag.exitCode, 2);
  Outcome deep = RunIn(root_, tool, {"no/such/parent"});
  EXPECT_EQ(deep.exitCode, 1);
  EXPECT_NE(deep.err.find("render-sounds: no folder no/such"), std::string::npos) << deep.err;
  Outcome made = RunIn(root_, tool, {"wavs"});
  EXPECT_EQ(made.exitCode, 0) << made.err;
  EXPECT_FALSE(fs::is_empty(root_ / "wavs"));
  for (const char* name : {"--help", "--hlep", "no"}) EXPECT_FALSE(fs::exists(root_ / name)) << name;
}

// log.txt and analytics.jsonl over a long run: each stays near its limit,
// the lines before in one older file, the newest in the file itself.
TEST_F(BinaryTest, TheLogsStayBoundedOverALongRun) {
  constexpr size_t kLimit = 4096;
  const fs::path data = root_ / "data";
  fs::create_directories(data);
  std::ofstream(data / "settings.json") << "{\"logLimit\": " << kLimit << "}\n";
  Outcome o = Run({"--headless", "--autoplay", "--levels", "12", "--seed", "7", "--data-dir", data.string()});
  ASSERT_EQ(o.exitCode, 0) << o.err;
  for (const char* name : {"log.txt", "log.1.txt", "analytics.jsonl", "analytics.1.jsonl"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(fs::is_regular_file(data / name)) << "the run never passed the limit";
    // The limit, and the one line that passed it.
    EXPECT_LE(fs::file_size(data / name), kLimit + 1024);
  }
  EXPECT_NE(ReadFile(data / "log.txt").find("stopped after"), std::string::npos) << "the newest lines were lost";
  EXPECT_EQ(ReadFile(data / "log.1.txt").find("stopped after"), std::string::npos);
  // Analytics lines begin with their call; the older file ends before the newer begins.
  const std::string older = ReadFile(data / "analytics.1.jsonl");
  const std::string newer = ReadFile(data / "analytics.jsonl");
  auto time = [](const std::string& line) { return nlohmann::json::parse(line).value("time", std::string()); };
  const std::string lastOlder = older.substr(older.rfind('\n', older.size() - 2) + 1);
  const std::string firstNewer = newer.substr(0, newer.find('\n'));
  EXPECT_LE(time(lastOlder), time(firstNewer));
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
  std::swap(root_, secondRoot);
  Outcome second = Run({"--headless", "--frames", "5", "--data-dir", data.string()});
  std::swap(root_, secondRoot);
  EXPECT_EQ(second.exitCode, 1) << second.err;
  EXPECT_EQ(second.err, "morph-runner: the data folder " + data.string() +
                            " is in use by another morph-runner (process " + std::to_string(first) +
                            "); use another --data-dir\n");
  // The one line was all it did: the log shows one start in that folder.
  const std::string log = ReadFile(data / "log.txt");
  const std::string start = " in " + data.string() + "\n";
  EXPECT_NE(log.find(start), std::string::npos) << log;
  EXPECT_EQ(log.find(start, log.find(start) + 1), std::string::npos) << log;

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
