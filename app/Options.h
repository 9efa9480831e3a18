#pragma once
// What the command line asked for. Unset optionals fall back to settings.json,
// then to the compiled-in defaults.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

enum class AutoplayMode { Off, Best, Idle, Random };

// The longest rewarded video the game can wait for: a run that begins no
// level for 300 s is given up as stuck (the game's clock stands still while a
// video plays, the watch's does not), and a level and its screens need the rest.
constexpr float kMaxAdVideoSeconds = 150.0f;

struct ScreenshotRequest {
  long frame = 0;  // taken after this many frames have been drawn
  std::string path;
  bool operator==(const ScreenshotRequest&) const = default;
};

struct Options {
  bool headless = false;
  AutoplayMode autoplay = AutoplayMode::Off;
  std::optional<int> levels;
  std::optional<long> frames;
  std::optional<uint32_t> seed;
  std::string dataDir;  // empty: the platform's data folder
  std::string report;   // empty: none; "-": standard output
  std::vector<ScreenshotRequest> screenshots;
  int windowWidth = 540;
  int windowHeight = 960;
  bool unpaced = false;        // window frames back to back: no vsync, no pacing (for timing)
  std::string scene = "game";  // game | ad-test | native-test

  // The local ad network's behaviour.
  std::optional<float> adFill;     // share of requests that get a creative
  std::optional<float> adLatency;  // seconds before a request is answered
  std::optional<float> adFail;     // share of requests that fail with an error
  std::optional<float> adSilent;   // share of requests that are never answered
  std::optional<float> adVideo;    // rewarded video length in seconds

  std::string record;  // --record FILE: write the run's seed, flags and input there
  std::string replay;  // --replay FILE: play a recorded run back
  // Not a flag: a replay sets it from its file (else headless runs close
  // full-screen ads by themselves, windows as settings.json says).
  std::optional<bool> adAutoClose;

  bool help = false;
  bool version = false;
  // Not a flag: any flag was given. In the browser that is the page's ?args=,
  // for tests and benchmarks, which keep off the player's save.
  bool commandLine = false;
};

const char* ToString(AutoplayMode mode);

}  // namespace app
