// Same seed, same run. Seeded headless runs of the real binary, started side
// by side so they race for the cores, end with the same report in every key
// but the four that time the machine; a recorded run, autoplayed or driven by
// hand, plays back to the same report; a replay file from another version or
// a damaged one ends with one line and exit code 2.
#include "app/App.h"
#include "app/autoplay/ScreenReader.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "tests/reliability/Child.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <set>
#include <string>
#include <vector>

#ifndef MR_VERSION
#error "MR_VERSION must be defined by the build"
#endif

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;
using reliability::Outcome;
using reliability::ReadFile;
using reliability::RunGame;
using reliability::TempFolder;
using reliability::WriteFile;

// What the machine's speed and load may change; every other key must match.
const std::set<std::string> kTimings = {"wall_seconds", "frame_ms", "level_build_ms", "peak_rss_mb"};

json ReadReport(const fs::path& file) {
  json doc = json::parse(ReadFile(file), nullptr, false);
  return doc.is_discarded() ? json() : doc;
}

// Compares two reports key by key, naming each key that differs.
void ExpectSameRun(const json& a, const json& b, const std::string& what) {
  ASSERT_TRUE(a.is_object() && b.is_object()) << what << ": no report";
  std::set<std::string> keys;
  for (const auto& [k, v] : a.items()) keys.insert(k);
  for (const auto& [k, v] : b.items()) keys.insert(k);
  for (const std::string& k : keys) {
    if (kTimings.contains(k)) continue;
    EXPECT_EQ(a.value(k, json()), b.value(k, json())) << what << ": \"" << k << "\" differs";
  }
}

std::vector<std::string> With(std::vector<std::string> args, const fs::path& data, const fs::path& report) {
  args.insert(args.end(), {"--headless", "--data-dir", data.string(), "--report", report.string()});
  return args;
}

TEST(SameRun, TwoSeededRunsSideBySideGiveTheSameReport) {
  struct Case {
    const char* what;
    std::vector<std::string> args;
  };
  const std::vector<Case> cases = {
      // Three levels: the third ends at the prize machine, shuffled by seeded GUIDs.
      {"best play", {"--autoplay=best", "--levels", "3", "--seed", "7"}},
      // Random drags and taps under a network that fails, stays silent and answers late.
      {"random play, ad chaos",
       {"--autoplay=random", "--frames", "4000", "--seed", "3", "--ad-fill", "0.5", "--ad-fail", "0.3", "--ad-silent",
        "0.1", "--ad-latency", "2"}},
  };
  for (const Case& c : cases) {
    TempFolder dir("same-run");
    std::vector<pid_t> pids;
    for (int i = 0; i < 2; ++i) {
      const fs::path run = dir.path() / std::to_string(i);
      pids.push_back(reliability::StartGame(With(c.args, run / "data", run / "report.json"), run));
    }
    for (int i = 0; i < 2; ++i) {
      Outcome o = reliability::WaitGame(pids[static_cast<size_t>(i)], dir.path() / std::to_string(i), 500);
      EXPECT_EQ(o.exitCode, 0) << c.what << "\n" << o.err;
    }
    const json a = ReadReport(dir.path() / "0" / "report.json");
    const json b = ReadReport(dir.path() / "1" / "report.json");
    ASSERT_TRUE(a.is_object()) << c.what;
    EXPECT_GT(a["frames"].get<long>(), 0) << c.what;
    EXPECT_GT(a["levels"]["started"].get<int>(), 0) << c.what;
    ExpectSameRun(a, b, c.what);
  }
}

TEST(Replay, ARecordedRunPlaysBackToTheSameReportFromItsOwnSave) {
  TempFolder dir("replay");
  // A player some way in: the replay must start from this save, not a fresh one.
  const fs::path data = dir.path() / "data";
  fs::create_directories(data);
  WriteFile(data / "prefs.json", "{\"PLAYER_COIN\": 4321, \"PLAYER_CURLEVEL\": 6}\n");
  const fs::path file = dir.path() / "run.replay";
  Outcome rec = RunGame(With({"--autoplay=best", "--levels", "2", "--seed", "11", "--ad-fill", "0.6", "--ad-fail",
                              "0.2", "--ad-latency", "1.5", "--record", file.string()},
                             data, dir.path() / "recorded.json"),
                        dir.path() / "rec", {}, 500);
  ASSERT_EQ(rec.exitCode, 0) << rec.err;
  const std::string savedAfter = ReadFile(data / "prefs.json");

  // Played back where a developer has it: no data folder of its own.
  Outcome play = RunGame({"--headless", "--replay", file.string(), "--report", (dir.path() / "replayed.json").string()},
                         dir.path() / "play", {}, 500);
  ASSERT_EQ(play.exitCode, 0) << play.err;
  const json recorded = ReadReport(dir.path() / "recorded.json");
  const json replayed = ReadReport(dir.path() / "replayed.json");
  ASSERT_TRUE(recorded.is_object());
  EXPECT_EQ(recorded["level_now"].get<int>(), 8) << "the run started from the save (level 6) and finished two";
  ExpectSameRun(recorded, replayed, "replay");
  EXPECT_EQ(ReadFile(data / "prefs.json"), savedAfter) << "a replay leaves the player's save alone";

  // Into a data folder that holds a save: refused, the save untouched.
  Outcome refused =
      RunGame({"--headless", "--replay", file.string(), "--data-dir", data.string()}, dir.path() / "refused", {}, 60);
  EXPECT_EQ(refused.exitCode, 2);
  EXPECT_EQ(reliability::Lines(refused.err).size(), 1u) << refused.err;
  EXPECT_EQ(ReadFile(data / "prefs.json"), savedAfter);
}

TEST(Replay, AnotherVersionOrADamagedFileEndsWithOneLineAndExitTwo) {
  TempFolder dir("replay-bad");
  const fs::path file = dir.path() / "run.replay";
  Outcome rec = RunGame({"--headless", "--frames", "30", "--seed", "1", "--data-dir", (dir.path() / "data").string(),
                         "--record", file.string()},
                        dir.path() / "rec", {}, 120);
  ASSERT_EQ(rec.exitCode, 0) << rec.err;
  const std::string good = ReadFile(file);
  std::string older = good;
  const std::string game = std::string("\"game\":\"") + MR_VERSION + "\"";
  ASSERT_NE(older.find(game), std::string::npos) << good;
  older.replace(older.find(game), game.size(), "\"game\":\"0.0.1\"");

  static constexpr char kGarbage[] = "\0\1\2\3 not a replay";
  struct Case {
    const char* what;
    std::string bytes;
    std::string expect;
  };
  const std::vector<Case> cases = {
      {"from another version", older, "recorded by morph-runner 0.0.1"},
      {"cut in half", good.substr(0, good.size() / 2), "not JSON"},
      {"garbage", std::string(kGarbage, sizeof kGarbage - 1), "not JSON"},
      {"empty", "", "empty"},
  };
  for (const Case& c : cases) {
    WriteFile(file, c.bytes);
    Outcome o = RunGame({"--headless", "--replay", file.string()}, dir.path() / "play", {}, 60);
    EXPECT_EQ(o.exitCode, 2) << c.what;
    const auto lines = reliability::Lines(o.err);
    ASSERT_EQ(lines.size(), 1u) << c.what << ":\n" << o.err;
    EXPECT_NE(lines[0].find("morph-runner: " + file.string()), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(c.expect), std::string::npos) << c.what << ": " << lines[0];
  }
  Outcome missing = RunGame({"--headless", "--replay", (dir.path() / "nowhere").string()}, dir.path() / "play", {}, 60);
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_EQ(reliability::Lines(missing.err).size(), 1u) << missing.err;
  // The run's flags come from the file.
  WriteFile(file, good);
  Outcome flags = RunGame({"--headless", "--replay", file.string(), "--seed", "2"}, dir.path() / "play", {}, 60);
  EXPECT_EQ(flags.exitCode, 2);
  EXPECT_NE(flags.err.find("drop --seed"), std::string::npos) << flags.err;
}

// A person's hand, scripted: taps the start area whenever it is up, then
// stretches and squashes the body with long drags.
class Hand {
 public:
  void Frame() {
    ++frame_;
    if (held_) {
      const long t = frame_ - pressedAt_;
      if (t <= 20) {
        engine::Input::InjectPointerMove({540.0f, 900.0f + 15.0f * static_cast<float>(t)});
      } else if (t > 80 && t <= 110) {
        engine::Input::InjectPointerMove({540.0f, 1200.0f - 20.0f * static_cast<float>(t - 80)});
      } else if (t > 170) {
        engine::Input::InjectPointerUp({540.0f, 600.0f});
        held_ = false;
        ++drags;
      }
      return;
    }
    if (frame_ - lastTap_ > 90) {
      if (auto start = autoplay::ScreenReader::Button("StartPanel", "TapArea")) {
        engine::Input::InjectTap(start->at);
        lastTap_ = frame_;
        ++taps;
        return;
      }
    }
    if (frame_ % 240 == 0 && autoplay::ScreenReader::PanelShown("MainPanel") &&
        autoplay::ScreenReader::FreeOfUI({540.0f, 900.0f})) {
      engine::Input::InjectPointerDown({540.0f, 900.0f});
      held_ = true;
      pressedAt_ = frame_;
    }
  }
  int taps = 0, drags = 0;

 private:
  long frame_ = 0, lastTap_ = -1000, pressedAt_ = 0;
  bool held_ = false;
};

TEST(HandDriven, RecordedTapsAndDragsReplayToTheSameReport) {
  TempFolder dir("hand");
  const fs::path file = dir.path() / "hand.replay";
  Hand hand;
  engine::Engine& engine = engine::Engine::Instance();
  const int hook = engine.AddHook(
      engine::FramePhase::Input, [&] { hand.Frame(); }, 50);

  app::Options o;
  o.headless = true;
  o.frames = 2400;
  o.seed = 5;
  o.dataDir = (dir.path() / "data").string();
  o.report = (dir.path() / "recorded.json").string();
  o.record = file.string();
  const int code = app::App::Run(o);
  engine.RemoveHook(hook);
  ASSERT_EQ(code, 0);
  ASSERT_GT(hand.taps, 0);
  ASSERT_GT(hand.drags, 0);
  const json recorded = ReadReport(dir.path() / "recorded.json");
  ASSERT_TRUE(recorded.is_object());
  EXPECT_GT(recorded["panels_shown"].value("MainPanel", 0), 0) << "the start tap began a run";
  const std::string text = ReadFile(file);
  for (const char* kind : {"\"down\"", "\"move\"", "\"up\""}) EXPECT_NE(text.find(kind), std::string::npos) << kind;

  Outcome play = RunGame({"--headless", "--replay", file.string(), "--report", (dir.path() / "replayed.json").string()},
                         dir.path() / "play", {}, 300);
  ASSERT_EQ(play.exitCode, 0) << play.err;
  ExpectSameRun(recorded, ReadReport(dir.path() / "replayed.json"), "hand-driven replay");
}

}  // namespace
