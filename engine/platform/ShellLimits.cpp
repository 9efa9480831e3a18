/*
 * Decides before a frame whether the loop goes on; a pending signal becomes Engine::Quit() first,
 * so the check after it sees that quit as well.
 */
#include "engine/platform/ShellLimits.h"

#include "engine/core/Engine.h"
#include "engine/platform/QuitSignals.h"

namespace engine::detail {

bool ShellShouldContinue(const ShellLimits& limits, long framesRun) {
  Engine& engine = Engine::Instance();
  if (QuitSignals::Requested() && !engine.quitRequested()) engine.Quit();
  if (engine.quitRequested()) return false;
  // framesRun counts finished frames: with a limit of 3, the values 0 to 2 pass.
  if (limits.frameLimit > 0 && framesRun >= limits.frameLimit) return false;
  if (limits.stop && limits.stop()) return false;
  return true;
}

void ShellFinishRun() {
  Engine& engine = Engine::Instance();
  if (!engine.quitRequested()) engine.Quit();
}

}  // namespace engine::detail
