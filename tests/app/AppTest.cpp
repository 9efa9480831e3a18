/*
 * Checks the choices made at start-up and then one whole run. The first tests pass options,
 * environment variables or settings to the functions that pick the data folder, refuse web outputs
 * and merge the ad network's values. The last drives App::Run on the shared engine and reads the
 * files it leaves on disk. Environment and engine belong to the whole process, so the tests that
 * change them also put them back.
 */
#include "app/App.h"

#include "app/CommandLine.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"

#include <unistd.h>

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace app {
namespace {

// Sets an environment variable for one scope, or unsets it when the value is null, and restores
// the earlier state in the destructor. Nested scopes unwind in reverse order, so they may overlap
// on a name. The name is kept as a bare pointer and must outlive the object, as a string literal
// does.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // Copied before the change below, because setenv or unsetenv may invalidate the pointer getenv
    // returned.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  // Empty means the variable was not set, which is different from set to an empty string; the
  // destructor then unsets it.
  std::optional<std::string> old_;
};

TEST(DataFolder, FlagBeatsXdgWhichBeatsHome) {
  ScopedEnv home("HOME", "/home/player");
  Options options;
  {
    // Unset explicitly, since a value from the machine running the test would win over HOME.
    ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    EXPECT_EQ(ChooseDataFolder(options), "/home/player/.local/share/morph-runner");
  }
  {
    ScopedEnv xdg("XDG_DATA_HOME", "/var/xdg");
    EXPECT_EQ(ChooseDataFolder(options), "/var/xdg/morph-runner");
    // XDG_DATA_HOME is still set here, so the flag has to beat it. The flag's folder is used as
    // given, with no "morph-runner" added.
    options.dataDir = "/srv/runs/one";
    EXPECT_EQ(ChooseDataFolder(options), "/srv/runs/one");
  }
}

// The browser's command line (?args=): where it plays, and which outputs it refuses.
TEST(WebRun, FlagsPlayInScratchAndNeverWriteOverThePlayersFiles) {
  struct Case {
    std::vector<std::string> args;
    const char* folder;
    bool refused;
  };
  // With no flags the run plays in /data, the flags tried here move it to /scratch, and --data-dir
  // decides over both. Refusal goes by file and not by folder: /scratch/report.json passes while
  // /scratch/log.txt does not. The files in /data stay protected when the run plays elsewhere,
  // "/data/./settings.json" counts as /data/settings.json, and a screenshot's path is what follows
  // the "5:".
  const Case cases[] = {
      {{}, "/data", false},  // a plain visit: the player's own
      {{"--autoplay"}, "/scratch", false},
      {{"--seed", "7"}, "/scratch", false},
      {{"--autoplay", "--data-dir", "/data"}, "/data", false},
      {{"--data-dir", "/bench"}, "/bench", false},
      {{"--report", "-"}, "/scratch", false},
      {{"--report", "/scratch/report.json"}, "/scratch", false},
      {{"--frames", "300", "--report", "/data/prefs.json"}, "/scratch", true},  // the player's save, from scratch
      {{"--report", "/data/prefs.json.tmp"}, "/scratch", true},
      {{"--report", "/data/./settings.json"}, "/scratch", true},
      {{"--report", "/scratch/log.txt"}, "/scratch", true},  // the run's own log
      {{"--record", "/data/analytics.jsonl"}, "/scratch", true},
      {{"--screenshot", "5:/data/prefs.json"}, "/scratch", true},
      {{"--data-dir", "/bench", "--report", "/data/prefs.json"}, "/bench", true},
      {{"--data-dir", "/bench", "--report", "/bench/prefs.json"}, "/bench", true},
  };
  for (const Case& c : cases) {
    std::string line;
    for (const std::string& a : c.args) line += a + " ";
    SCOPED_TRACE(line);
    ParseResult parsed = ParseCommandLine(c.args);
    // Parsing has to succeed even for the refused rows, so that the refusal is known to come from
    // CheckWebOutputs.
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    const std::filesystem::path folder = WebDataFolder(parsed.options);
    EXPECT_EQ(folder, c.folder);
    const std::string bad = CheckWebOutputs(parsed.options, folder);
    EXPECT_EQ(!bad.empty(), c.refused) << bad;
    if (c.refused) {
      EXPECT_NE(bad.find("would overwrite the game's own file"), std::string::npos) << bad;
    }
  }
}

TEST(AdNetwork, FlagsOverrideSettingsWhichOverrideDefaults) {
  // Started before Parse, so the expected warning is caught whether parsing or resolving logs it.
  engine::Log::StartCapture();
  Settings settings = Settings::Parse(R"({"adFill": 0.5, "adLatency": 2, "adFail": 7, "adVideo": 12.5})");
  Options options;
  // Zero is a given value here: a merge that took 0 for "not set" would fall back to the settings'
  // 2.
  options.adLatency = 0.0f;
  options.adSilent = 0.25f;
  AdNetworkSettings ads = ResolveAdNetwork(options, settings);
  AdNetworkSettings defaults;
  EXPECT_FLOAT_EQ(ads.fill, 0.5f);           // settings
  EXPECT_FLOAT_EQ(ads.latency, 0.0f);        // the flag beats settings' 2
  EXPECT_FLOAT_EQ(ads.fail, defaults.fail);  // 7 is out of range
  EXPECT_FLOAT_EQ(ads.silent, 0.25f);        // flag
  EXPECT_FLOAT_EQ(ads.video, 12.5f);
  // Only the out-of-range adFail is reported; adSilent, which the settings leave out, adds no
  // line.
  ASSERT_EQ(engine::Log::Captured().size(), 1u);
  EXPECT_NE(engine::Log::Captured()[0].find("'adFail'"), std::string::npos);
  engine::Log::StopCapture();
}

TEST(AppRun, HeadlessFramesThenQuitFlushesPreferences) {
  namespace fs = std::filesystem;
  // The process id keeps test processes running at the same time apart, and the removal below
  // clears what an earlier run with the same id may have left.
  fs::path data = fs::temp_directory_path() / ("mr-app-run-" + std::to_string(getpid()));
  fs::remove_all(data);
  engine::Engine& engine = engine::Engine::Instance();
  engine.Reset();
  long frames = 0;
  int hook = engine.AddHook(engine::FramePhase::FrameEnd, [&] { ++frames; });
  // Subscribed before the preferences bind, so it runs just before their flush.
  int onQuit = engine.applicationQuit.Add([&] { engine::PlayerPrefs::SetInt("framesSeen", int(frames)); });

  Options options;
  options.headless = true;
  options.frames = 12;
  options.dataDir = data.string();
  EXPECT_EQ(App::Run(options), 0);
  EXPECT_EQ(frames, 12);

  // Read from the file itself, since PlayerPrefs could answer from memory. The value is first set
  // during quit, so finding it here shows that the flush came after the quit listeners.
  std::ifstream in(data / "prefs.json");
  std::ostringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("\"framesSeen\""), std::string::npos) << text.str();
  EXPECT_NE(text.str().find("12"), std::string::npos) << text.str();
  EXPECT_TRUE(fs::exists(data / "log.txt"));

  // The engine outlives this test, and both callbacks hold the local frames by reference, so they
  // must be removed before it goes out of scope.
  engine.RemoveHook(hook);
  engine.applicationQuit.Remove(onQuit);
  engine.Reset();
  fs::remove_all(data);
}

}  // namespace
}  // namespace app
