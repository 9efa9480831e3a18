#include "engine/platform/HeadlessShell.h"

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"

namespace engine {

long HeadlessShell::Run() {
  Screen::width = config_.screenWidth;
  Screen::height = config_.screenHeight;
  Engine& engine = Engine::Instance();
  long frames = 0;
  while (detail::ShellShouldContinue(config_.limits, frames)) {
    engine.RunFrame(config_.frameTime);
    ++frames;
  }
  detail::ShellFinishRun();
  return frames;
}

}  // namespace engine
