#pragma once
// The executable's whole life: command line, data folder, log, settings,
// seed, preferences, then the window or headless frame loop.
#include "app/Options.h"
#include "app/Settings.h"

#include <filesystem>
#include <string>

namespace app {

// How the local ad network behaves: flags, else settings.json, else these.
struct AdNetworkSettings {
  float fill = 1.0f;     // share of requests that get a creative
  float latency = 0.5f;  // seconds before an answer
  float fail = 0.0f;     // share of requests answered with an error
  float silent = 0.0f;   // share of requests never answered
  float video = 5.0f;    // rewarded video length in seconds
};
AdNetworkSettings ResolveAdNetwork(const Options& options, const Settings& settings);

// --data-dir, else the platform's data folder for morph-runner; empty when
// there is none (no XDG_DATA_HOME and no home folder).
std::filesystem::path ChooseDataFolder(const Options& options);

// "" when no output flag (--report, --record, --screenshot) points at the
// game's own files in `data`, else the line to print.
std::string CheckOutputs(const Options& options, const std::filesystem::path& data);

// The browser's data folders: the player's own, kept in browser storage, and
// a scratch folder in memory for a run given a command line.
inline constexpr const char* kWebPlayerFolder = "/data";
inline constexpr const char* kWebScratchFolder = "/scratch";
// The folder a browser run plays in: --data-dir, else the scratch folder for a
// run with flags (a link's ?args= never spends or overwrites the save), else
// the player's own.
std::filesystem::path WebDataFolder(const Options& options);
// The desktop's checks of the outputs for a browser run in `data`, and no
// output may land on the player's own files either, whatever folder it plays in.
std::string CheckWebOutputs(const Options& options, const std::filesystem::path& data);

// Seeds every generator a run draws from: the game's, the GUIDs' and the ad
// network's. The same seed then gives the same run.
void SeedRun(uint32_t seed);

class App {
 public:
  // Parses argv, prints a bad command line as one line, and runs.
  static int Main(int argc, const char* const* argv);
  // Returns the process exit code (0 done, 1 could not start).
  static int Run(const Options& options);
};

}  // namespace app
