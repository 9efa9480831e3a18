#pragma once
// When a shell's frame loop ends, besides a quit request (window close,
// Engine::Quit(), SIGINT/SIGTERM).
#include <functional>

namespace engine {

struct ShellLimits {
  long frameLimit = 0;          // 0: no limit
  std::function<bool()> stop;   // checked before every frame; true ends the run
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
