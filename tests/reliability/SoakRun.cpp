// Plays the game headless many times under a misbehaving ad network and
// checks each run: it ends cleanly at its limit (not stuck), without a
// sanitizer report or a leak, and its coin figures add up with no double
// pay-out. Prints one line per run and a summary; exits 1 on any fault.
//
//   soak_run --binary PATH --mode best|random [--runs N] [--levels N]
//            [--frames N] [--seed N] [--work DIR]
//
// Every run is recorded; a failing one prints its seed and the --replay
// command that plays it again.
#include "engine/prefs/PrefsFile.h"
#include "tests/reliability/Child.h"

#include <nlohmann/json.hpp>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using json = nlohmann::json;
using namespace reliability;

namespace {

struct Config {
  std::string mode = "best";
  int runs = 4;
  int levels = 50;
  long frames = 0;      // 0: as many as the levels take
  double latency = -1;  // one latency for every run; below 0: the list above
  unsigned seed = 1;
  fs::path work;
};

// Each run has its own latency, up to half a minute, the slowest first; the rest of the chaos is fixed.
// Loads slower than the ad manager's 20 s limit never show a video; the others
// come close to it, so that rewards are paid out under the chaos too.
constexpr double kLatencies[] = {30.0, 19.9, 0.5, 5.0, 15.0};
constexpr const char* kFill = "0.5";
constexpr const char* kFail = "0.3";
constexpr const char* kSilent = "0.1";

struct Totals {
  int runs = 0, faults = 0, levels = 0, started = 0, rewards = 0, timeouts = 0;
  double simSeconds = 0, wallSeconds = 0;
};

int SavedInt(const fs::path& prefs, const char* key, int fallback) {
  auto read = engine::prefs_file::Read(prefs);
  auto it = read.values.find(key);
  return it == read.values.end() ? fallback : it->second;
}

// Reads a number from the report, noting a missing key as a fault.
struct Report {
  const json& doc;
  std::vector<std::string>& faults;
  long long Get(const std::string& path) {
    const json* node = &doc;
    size_t start = 0;
    while (start <= path.size()) {
      size_t dot = path.find('.', start);
      std::string part = path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
      if (!node->is_object() || !node->contains(part)) {
        faults.push_back("the report has no " + path);
        return 0;
      }
      node = &(*node)[part];
      if (dot == std::string::npos) break;
      start = dot + 1;
    }
    if (!node->is_number()) {
      faults.push_back("the report's " + path + " is not a number");
      return 0;
    }
    return node->get<long long>();
  }
  double GetDouble(const std::string& key) {
    if (!doc.contains(key) || !doc[key].is_number()) {
      faults.push_back("the report has no " + key);
      return 0;
    }
    return doc[key].get<double>();
  }
};

bool RunOnce(const Config& c, int index, Totals& totals) {
  const fs::path data = c.work / (c.mode + "-data");  // one player, run after run
  const fs::path scratch = c.work / (c.mode + "-" + std::to_string(index));
  fs::create_directories(data);
  fs::create_directories(scratch);
  const fs::path prefs = data / "prefs.json";
  const int startCoins = SavedInt(prefs, "PLAYER_COIN", 0);
  const int startLevel = SavedInt(prefs, "PLAYER_CURLEVEL", 1);
  const double latency = c.latency >= 0 ? c.latency : kLatencies[index % std::size(kLatencies)];
  char latencyText[32];
  std::snprintf(latencyText, sizeof latencyText, "%g", latency);
  const fs::path reportFile = scratch / "report.json";
  // A run that fails hands over its recording: the seed, the flags, the save
  // it started from and every tap, for --replay to play it again.
  const fs::path replayFile = scratch / "run.replay";
  const unsigned seed = c.seed + static_cast<unsigned>(index);

  std::vector<std::string> args = {"--headless",   "--autoplay=" + c.mode,
                                   "--levels",     std::to_string(c.levels),
                                   "--seed",       std::to_string(seed),
                                   "--record",     replayFile.string(),
                                   "--data-dir",   data.string(),
                                   "--report",     reportFile.string(),
                                   "--ad-fill",    kFill,
                                   "--ad-fail",    kFail,
                                   "--ad-silent",  kSilent,
                                   "--ad-latency", latencyText};
  if (c.frames > 0) {
    args.push_back("--frames");
    args.push_back(std::to_string(c.frames));
  }
  Outcome o = RunGame(args, scratch, {}, 3600);

  std::vector<std::string> faults;
  if (o.signal != 0) faults.push_back("killed by signal " + std::to_string(o.signal));
  if (o.exitCode == 3) faults.push_back("stuck: no level began within 5 minutes of game time");
  else if (o.exitCode != 0) faults.push_back("exit code " + std::to_string(o.exitCode));
  if (std::string report = SanitizerReport(o.err); !report.empty()) faults.push_back("sanitizer: " + report);

  json doc = json::parse(ReadFile(reportFile), nullptr, false);
  long long finished = 0, started = 0;
  if (doc.is_discarded() || !doc.is_object()) {
    faults.push_back("no readable report");
  } else {
    Report r{doc, faults};
    finished = r.Get("levels.finished");
    started = r.Get("levels.started");
    const long long balance = r.Get("coins.balance");
    const long long picked = r.Get("coins.picked");
    const long long paid = r.Get("coins.paid_out");
    const long long spent = r.Get("coins.spent");
    const long long granted = r.Get("ads.rewards_granted");
    const long long rewardShows = r.Get("ads.reward.impressions");
    const long long levelNow = r.Get("level_now");
    if (startCoins + picked + paid - spent != balance) {
      faults.push_back("coins do not add up: " + std::to_string(startCoins) + " + " + std::to_string(picked) + " + " +
                       std::to_string(paid) + " - " + std::to_string(spent) + " != " + std::to_string(balance));
    }
    if (balance < 0) faults.push_back("negative balance " + std::to_string(balance));
    if (granted > rewardShows) {
      faults.push_back(std::to_string(granted) + " rewards granted for " + std::to_string(rewardShows) +
                       " rewarded videos shown");
    }
    if (started < finished) faults.push_back("more levels finished than begun");
    if (c.frames == 0 && o.exitCode == 0 && finished < c.levels) {
      faults.push_back("ended after " + std::to_string(finished) + " of " + std::to_string(c.levels) + " levels");
    }
    // What the quit saved is what the run ended with, and progress only grows.
    const int savedCoins = SavedInt(prefs, "PLAYER_COIN", -1);
    const int savedLevel = SavedInt(prefs, "PLAYER_CURLEVEL", -1);
    if (savedCoins != balance) {
      faults.push_back("saved " + std::to_string(savedCoins) + " coins, the run ended with " + std::to_string(balance));
    }
    if (savedLevel != levelNow) {
      faults.push_back("saved level " + std::to_string(savedLevel) + ", the run ended on " + std::to_string(levelNow));
    }
    if (savedLevel < startLevel) faults.push_back("the saved level went backwards");
    totals.rewards += static_cast<int>(granted);
    totals.timeouts += static_cast<int>(r.Get("ads.load_timeouts"));
    totals.simSeconds += r.GetDouble("sim_seconds");
    totals.wallSeconds += r.GetDouble("wall_seconds");
  }

  totals.runs += 1;
  totals.levels += static_cast<int>(finished);
  totals.started += static_cast<int>(started);
  std::printf("soak %s run %d (latency %s s): %lld levels finished, %lld begun%s\n", c.mode.c_str(), index, latencyText,
              finished, started, faults.empty() ? ", ok" : "");
  for (const std::string& f : faults) std::printf("  FAULT: %s\n", f.c_str());
  if (!faults.empty()) {
    std::printf("  seed %u; play it again with: %s --headless --replay %s\n", seed, GameBinary().c_str(),
                replayFile.c_str());
    std::printf("  (stderr kept in %s)\n", (scratch / "stderr").c_str());
    totals.faults += static_cast<int>(faults.size());
  }
  std::fflush(stdout);
  return faults.empty();
}

bool ParseArgs(int argc, char** argv, Config& c) {
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string flag = argv[i], value = argv[i + 1];
    if (flag == "--binary") setenv("MR_BINARY", value.c_str(), 1);
    else if (flag == "--mode") c.mode = value;
    else if (flag == "--runs") c.runs = std::atoi(value.c_str());
    else if (flag == "--levels") c.levels = std::atoi(value.c_str());
    else if (flag == "--frames") c.frames = std::atol(value.c_str());
    else if (flag == "--seed") c.seed = static_cast<unsigned>(std::atol(value.c_str()));
    else if (flag == "--work") c.work = value;
    else if (flag == "--latency") c.latency = std::atof(value.c_str());
    else return false;
  }
  return (argc % 2 == 1) && (c.mode == "best" || c.mode == "random") && c.runs > 0 && c.levels > 0;
}

}  // namespace

int main(int argc, char** argv) {
  Config c;
  if (!ParseArgs(argc, argv, c)) {
    std::fprintf(stderr,
                 "usage: soak_run --binary PATH --mode best|random [--runs N] [--levels N] "
                 "[--frames N] [--seed N] [--latency S] [--work DIR]\n");
    return 2;
  }
  // A folder of our own goes at the end, unless a run failed: its recording
  // and stderr are what the fault lines point at.
  bool ownWork = false;
  if (c.work.empty()) {
    std::string pattern = (fs::temp_directory_path() / "mr-soak-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
      std::perror("soak_run: mkdtemp");
      return 1;
    }
    c.work = pattern;
    ownWork = true;
  }
  // Leaks are reported when the game exits; a report stops the run with an error.
  setenv("ASAN_OPTIONS", "detect_leaks=1:abort_on_error=1", 0);
  setenv("UBSAN_OPTIONS", "print_stacktrace=1:halt_on_error=1", 0);

  Totals t;
  for (int i = 0; i < c.runs; ++i) RunOnce(c, i, t);
  std::printf(
      "soak %s: %d runs, %d levels finished (%d begun), %.0f s of game time in %.0f s, "
      "%d rewards granted, %d ad load timeouts, %d faults\n",
      c.mode.c_str(), t.runs, t.levels, t.started, t.simSeconds, t.wallSeconds, t.rewards, t.timeouts, t.faults);
  if (ownWork && t.faults == 0) {
    std::error_code ec;
    fs::remove_all(c.work, ec);
  } else if (ownWork) {
    std::printf("soak: the failing runs are kept in %s\n", c.work.c_str());
  }
  return t.faults == 0 ? 0 : 1;
}
