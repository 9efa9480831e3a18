#pragma once
// When a shell's frame loop ends, besides a quit request (window close,
// Engine::Quit(), SIGINT/SIGTERM), and who may see each frame before it runs.
#include <functional>

namespace engine {

struct ShellLimits {
  long frameLimit = 0;         // 0: no limit
  std::function<bool()> stop;  // checked before every frame; true ends the run
  // Recordings and replays: called just before each frame runs with the
  // frame time the shell has (measured, or its fixed one); returns the time
  // the frame runs with instead. Unset: the shell's own.
  std::function<float(float shellFrameTime)> frameTime;
};

namespace detail {
// True when the loop should run another frame. Turns a quit signal into
// Engine::Quit() so both shells quit the same way.
bool ShellShouldContinue(const ShellLimits& limits, long framesRun);
// Ends a run that stopped for a reason other than a quit: the application
// still quits properly, so the preferences are flushed.
void ShellFinishRun();
}  // namespace detail

}  // namespace engine
