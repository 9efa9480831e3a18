#include "app/App.h"

#include "app/CommandLine.h"
#include "app/autoplay/Session.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Heap.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/DesktopShell.h"
#include "engine/platform/HeadlessShell.h"
#include "engine/platform/Paths.h"
#include "engine/platform/QuitSignals.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/ScreenCapture.h"
#include "ads/AdMobNativeTest.h"
#include "ads/MoPubAdUnit.h"
#include "game/GameAudio.h"
#include "scenes/GameScene.h"
#include "sdk/ads/AdOverlayRenderer.h"
#include "sdk/ads/LocalAdNetwork.h"
#include "sdk/analytics/Analytics.h"
#include "sdk/host/Vibrator.h"

#include <chrono>
#include <iostream>
#include <memory>
#include <vector>

namespace app {
namespace {

constexpr const char* kAppName = "morph-runner";

float Pick(const std::optional<float>& flag, const Settings& settings, const char* key,
           float fallback, float min, float max) {
  return flag ? *flag : settings.GetFloat(key, fallback, min, max);
}

// Binds the game to its services (ads, analytics, host objects) from the
// settings and flags, then loads the first scene.
void StartScene(const Options& options, const Settings& settings) {
  auto setting = [&settings](const std::string& key, const std::string& fallback) {
    return settings.GetString(key, fallback);
  };
  MoPubAdUnit::Configure(setting);
  AdMobNativeTest::Configure(setting);

  AdNetworkSettings resolved = ResolveAdNetwork(options, settings);
  sdk::AdNetworkSettings network;
  network.fillRate = resolved.fill;
  network.loadLatency = resolved.latency;
  network.failureRate = resolved.fail;
  network.silentRate = resolved.silent;
  network.videoLength = resolved.video;
  // Nobody can tap a close button in a headless run: full-screen ads end by themselves.
  network.autoClose = options.headless || settings.GetBool("adAutoClose", false);
  auto& ads = sdk::LocalAdNetwork::Instance();
  ads.Configure(network);
  ads.SetClock(options.headless ? sdk::AdClock::EngineFrames : sdk::AdClock::Wall);
  sdk::AdOverlayRenderer::Install();

  sdk::Analytics::SetOutputFile(engine::Paths::DataFolder() / "analytics.jsonl");
  sdk::UseLoggingVibrator(settings.GetBool("logVibrator", false));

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

// Asks for each screenshot during its frame, so that frame's capture writes it.
int HookScreenshots(const Options& options) {
  if (options.screenshots.empty()) return 0;
  for (const ScreenshotRequest& shot : options.screenshots) {
    if (options.frames && shot.frame > *options.frames) {
      engine::Log::Warn("--screenshot {}:{} comes after the last frame ({}) and will not be taken",
                        shot.frame, shot.path, *options.frames);
    }
  }
  auto shots = std::make_shared<std::vector<ScreenshotRequest>>(options.screenshots);
  auto frame = std::make_shared<long>(0);
  return engine::Engine::Instance().AddHook(
      engine::FramePhase::Input,
      [shots, frame] {
        ++*frame;
        for (const ScreenshotRequest& shot : *shots) {
          if (shot.frame == *frame) engine::ScreenCapture::CaptureScreenshot(shot.path);
        }
      },
      -100);
}

// After the quit: the scenes go now, while the engine, the registries and the
// GL context are all still there, rather than in static destructors.
void EndRun(long frames) {
  engine::Log::Info("stopped after {} frames ({:.2f} s of game time)", frames, engine::Time::time);
  engine::Engine::Instance().Reset();
  GameAudio::Uninstall();
  engine::Audio::Uninstall();
}

// Written straight to disk: scripts wait for this line before they signal us.
void LogRunning(const char* where) {
  engine::Log::Info("running {}", where);
  engine::Log::detail::Logger().flush();
}

}  // namespace

AdNetworkSettings ResolveAdNetwork(const Options& options, const Settings& settings) {
  AdNetworkSettings defaults;
  AdNetworkSettings out;
  out.fill = Pick(options.adFill, settings, "adFill", defaults.fill, 0.0f, 1.0f);
  out.latency = Pick(options.adLatency, settings, "adLatency", defaults.latency, 0.0f, 3600.0f);
  out.fail = Pick(options.adFail, settings, "adFail", defaults.fail, 0.0f, 1.0f);
  out.silent = Pick(options.adSilent, settings, "adSilent", defaults.silent, 0.0f, 1.0f);
  out.video = Pick(options.adVideo, settings, "adVideo", defaults.video, 0.001f, 3600.0f);
  return out;
}

std::filesystem::path ChooseDataFolder(const Options& options) {
  if (!options.dataDir.empty()) return std::filesystem::path(options.dataDir);
  return engine::Paths::DefaultDataFolder(kAppName);
}

int App::Main(int argc, const char* const* argv) {
  ParseResult parsed = ParseCommandLine(argc, argv);
  if (!parsed.ok()) {
    std::cerr << parsed.error << '\n';
    return kExitUsage;
  }
  return Run(parsed.options);
}

int App::Run(const Options& options) {
  if (options.help) {
    std::cout << UsageText();
    return kExitOk;
  }
  if (options.version) {
    std::cout << VersionText() << '\n';
    return kExitOk;
  }

  std::filesystem::path data = ChooseDataFolder(options);
  if (data.empty()) {
    std::cerr << "morph-runner: no data folder: neither XDG_DATA_HOME nor HOME is set; "
                 "use --data-dir\n";
    return kExitFailure;
  }
  std::string why = engine::Paths::EnsureFolder(data);
  if (!why.empty()) {
    std::cerr << "morph-runner: cannot create the data folder '" << data.string() << "' (" << why
              << ")\n";
    return kExitFailure;
  }
  engine::Paths::SetDataFolder(data);
  engine::Log::Init((data / "log.txt").string());
  engine::Log::Info("{} in {}", VersionText(), data.string());

  Settings settings = Settings::Load(data / "settings.json");

  if (options.seed) {
    engine::Random::InitState(*options.seed);
    engine::Log::Info("random seed {}", *options.seed);
  } else {
    engine::Random::SeedFromSystem();
  }

  engine::Heap::Prefault(8u << 20);  // what the first levels allocate, ready before play begins
  engine::PlayerPrefs::Open((data / "prefs.json").string());
  engine::PlayerPrefs::BindToEngine();

  engine::ShellLimits limits;
  if (options.frames) limits.frameLimit = *options.frames;
  // The autoplayer and the run report; the session also ends stuck runs.
  autoplay::Session session(options);
  limits.stop = session.StopCondition();

  engine::QuitSignals::Clear();
  engine::QuitSignals::Install();
  long frames = 0;
  int code = kExitOk;
  if (options.headless) {
    StartScene(options, settings);
    session.Start();
    engine::HeadlessShell::Config config;
    config.limits = limits;
    engine::HeadlessShell shell(config);
    LogRunning("headless");
    frames = shell.Run();
    code = session.Finish(frames);
    EndRun(frames);
  } else {
    engine::DesktopShell::Config config;
    config.width = options.windowWidth;
    config.height = options.windowHeight;
    config.limits = limits;
    engine::DesktopShell shell(config);
    std::string failure = shell.Open();
    if (!failure.empty()) {
      std::cerr << "morph-runner: cannot open a window (" << failure << "); run with --headless\n";
      code = kExitFailure;
    } else {
      StartScene(options, settings);
      session.Start();
      int shotsHook = HookScreenshots(options);
      LogRunning("in the window");
      frames = shell.Run();
      if (shotsHook) engine::Engine::Instance().RemoveHook(shotsHook);
      code = session.Finish(frames);
      EndRun(frames);  // while the GL context still exists
    }
  }
  engine::QuitSignals::Uninstall();
  // The quit has flushed; this only lets go of the file.
  engine::PlayerPrefs::Close();
  return code;
}

}  // namespace app
