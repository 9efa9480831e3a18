/*
 * Runs one strategy from an engine input hook: Start registers the hook, each call stamps the
 * shared Play with the unscaled time and passes it to the strategy, and Stop removes the hook and
 * lifts the finger.
 */
#include "app/autoplay/Autoplayer.h"

#include "engine/core/HookOrder.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace autoplay {

std::unique_ptr<Strategy> MakeStrategy(app::AutoplayMode mode) {
  switch (mode) {
    case app::AutoplayMode::Idle: return std::make_unique<IdleStrategy>();
    case app::AutoplayMode::Random: return std::make_unique<RandomStrategy>();
    case app::AutoplayMode::Best:
    case app::AutoplayMode::Off: break;
  }
  // Best, Off and values outside the enum all end here, so Frame never meets a null strategy.
  return std::make_unique<BestStrategy>();
}

// Its own dice, apart from the game's generator.
Autoplayer::Autoplayer(app::AutoplayMode mode, uint32_t seed)
    : strategy_(MakeStrategy(mode)), play_(seed ^ 0x5eed1e55u) {}

// The hook's lambda holds this, so it must be removed before the object goes.
Autoplayer::~Autoplayer() { Stop(); }

void Autoplayer::Start() {
  if (hook_ != 0) return;
  // Before Input::BeginFrame (order 100), so what it injects counts this frame.
  hook_ = engine::Engine::Instance().AddHook(
      engine::FramePhase::Input, [this] { Frame(); }, engine::HookOrder::kAutoplayer);
}

void Autoplayer::Stop() {
  if (hook_ == 0) return;
  engine::Engine::Instance().RemoveHook(hook_);
  hook_ = 0;
  play_.pointer.Release();
}

void Autoplayer::Frame() {
  play_.now = engine::Time::unscaledTime;
  strategy_->Frame(play_);
}

}  // namespace autoplay
