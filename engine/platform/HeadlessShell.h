#pragma once
// The frame loop with no window: a fixed frame time, as fast as the machine
// goes. Used by tests, the autoplayer and benchmarks.
#include "engine/platform/ShellLimits.h"

namespace engine {

class HeadlessShell {
 public:
  struct Config {
    float frameTime = 1.0f / 60.0f;
    // The UI lays out against its reference resolution.
    int screenWidth = 1080;
    int screenHeight = 1920;
    ShellLimits limits;
  };

  explicit HeadlessShell(Config config) : config_(std::move(config)) {}

  // Runs frames until a limit or a quit; returns how many ran.
  long Run();

 private:
  Config config_;
};

}  // namespace engine
