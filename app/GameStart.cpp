#include "app/GameStart.h"

#include "app/App.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/Paths.h"
#include "ads/AdMobNativeTest.h"
#include "ads/MoPubAdUnit.h"
#include "scenes/GameScene.h"
#include "sdk/ads/AdOverlayRenderer.h"
#include "sdk/ads/LocalAdNetwork.h"
#include "sdk/analytics/Analytics.h"
#include "sdk/host/Vibrator.h"
#include "world/GameAudio.h"

#include <chrono>
#include <string>

namespace app {
namespace {

// log.txt and analytics.jsonl are each kept to this, with one older file beside each.
constexpr int kDefaultLogLimit = 1 << 20;

}  // namespace

sdk::AdNetworkSettings NetworkSettings(const Options& options, const Settings& settings) {
  AdNetworkSettings resolved = ResolveAdNetwork(options, settings);
  sdk::AdNetworkSettings network;
  network.fillRate = resolved.fill;
  network.loadLatency = resolved.latency;
  network.failureRate = resolved.fail;
  network.silentRate = resolved.silent;
  network.videoLength = resolved.video;
  // Nobody can tap a close button in a headless run: full-screen ads end by themselves.
  network.autoClose = options.adAutoClose.value_or(options.headless || settings.GetBool("adAutoClose", false));
  return network;
}

void StartScene(const Options& options, const Settings& settings) {
  auto setting = [&settings](const std::string& key, const std::string& fallback) {
    return settings.GetString(key, fallback);
  };
  MoPubAdUnit::Configure(setting);
  AdMobNativeTest::Configure(setting);

  auto& ads = sdk::LocalAdNetwork::Instance();
  ads.Configure(NetworkSettings(options, settings));
  // Headless, recorded and replayed runs keep the network on the frames'
  // clock: each answer lands in the same frame every time.
  const bool framesClock = options.headless || !options.record.empty() || !options.replay.empty();
  ads.StartClock(framesClock ? sdk::AdClock::EngineFrames : sdk::AdClock::Wall);
  sdk::AdOverlayRenderer::Install();

  // Both grow for as long as the game runs: each is kept to a size.
  const long logLimit = settings.GetInt("logLimit", kDefaultLogLimit, 4096, 64 << 20);
  engine::Log::SetFileLimit(logLimit);
  sdk::Analytics::SetSizeLimit(logLimit);
  sdk::Analytics::SetOutputFile(engine::Paths::DataFolder() / "analytics.jsonl");
#ifdef __EMSCRIPTEN__
  sdk::UseBrowserVibrator();  // a phone's browser vibrates for real
#else
  sdk::UseLoggingVibrator(settings.GetBool("logVibrator", false));
#endif

  // Headless runs count sounds on the null device; a window plays them.
  // The sounds themselves are made over the first frames.
  const auto audioBegan = std::chrono::steady_clock::now();
  engine::Audio::InstallDefault(options.headless);
  GameAudio::Install(settings.GetFloat("soundVolume", 1.0f, 0.0f, 1.0f),
                     settings.GetFloat("musicVolume", 1.0f, 0.0f, 1.0f));
  engine::Log::Info("audio: ready in {:.1f} ms",
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - audioBegan).count());

  scenes::RegisterScenes();
  int index = scenes::SceneIndexByName(options.scene);
  if (index < 0) {
    engine::Log::Error("no scene named '{}'; starting the game", options.scene);
    index = scenes::kFirstScene;
  }
  engine::SceneManager::LoadScene(index);
}

void LogRunning(const char* where) {
  engine::Log::Info("running {}", where);
  engine::Log::Flush();
}

void EndRun(long frames) {
  engine::Log::Info("stopped after {} frames ({:.2f} s of game time)", frames, engine::Time::time);
  engine::Engine::Instance().Reset();
  GameAudio::Uninstall();
  engine::Audio::Uninstall();
}

}  // namespace app
