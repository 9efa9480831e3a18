#include "engine/platform/HeadlessShell.h"

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"

namespace engine {

long HeadlessShell::Run() {
  Screen::width = config_.screenWidth;
  Screen::height = config_.screenHeight;
  Screen::left = Screen::bottom = 0;
  Screen::windowWidth = Screen::width;
  Screen::windowHeight = Screen::height;
  // Nothing is drawn, but renderers still learn whether a camera sees them
  // (worked out when one is asked, not for the whole scene every frame).
  RenderDevice::UseNull(RenderDevice::NullScene::VisibilityOnly);
  RenderSystem::Install();
  Input::Install();
  Engine& engine = Engine::Instance();
  long frames = 0;
  while (detail::ShellShouldContinue(config_.limits, frames)) {
    const float dt = config_.limits.frameTime ? config_.limits.frameTime(config_.frameTime) : config_.frameTime;
    engine.RunFrame(dt);
    ++frames;
  }
  detail::ShellFinishRun();
  return frames;
}

}  // namespace engine
