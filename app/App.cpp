#include "app/App.h"

#include "app/CommandLine.h"
#include "app/PageStatus.h"
#include "app/autoplay/Session.h"
#include "app/replay/Replay.h"
#include "engine/audio/Audio.h"
#include "engine/core/BetweenFrames.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Heap.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/FolderLock.h"
#include "engine/platform/HeadlessShell.h"
#include "engine/platform/Paths.h"
#include "engine/platform/QuitSignals.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/ScreenCapture.h"
#include "ads/AdMobNativeTest.h"
#include "ads/MoPubAdUnit.h"
#include "scenes/GameScene.h"
#include "sdk/ads/AdOverlayRenderer.h"
#include "sdk/ads/LocalAdNetwork.h"
#include "sdk/analytics/Analytics.h"
#include "sdk/host/Vibrator.h"
#include "world/GameAudio.h"

#ifdef __EMSCRIPTEN__
#include "engine/platform/WebFolderLock.h"
#include "engine/platform/WebShell.h"
#include "engine/platform/WebStorage.h"

#include <emscripten.h>
#else
#include "engine/platform/DesktopShell.h"
#endif

#include <chrono>
#include <fstream>
#include <iostream>
#include <sstream>
#include <tuple>
#include <unistd.h>
#include <random>
#include <memory>
#include <vector>

namespace app {
namespace {

constexpr const char* kAppName = "morph-runner";
// log.txt and analytics.jsonl are each kept to this, with one older file beside each.
constexpr int kDefaultLogLimit = 1 << 20;

float Pick(const std::optional<float>& flag, const Settings& settings, const char* key,
           float fallback, float min, float max) {
  return flag ? *flag : settings.GetFloat(key, fallback, min, max);
}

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

// Binds the game to its services (ads, analytics, host objects) from the
// settings and flags, then loads the first scene.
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
  engine::Log::Flush();
}

#ifdef __EMSCRIPTEN__
// The browser: the data folder lives in browser storage, which loads
// asynchronously, and the page's animation frames drive the loop, so the run
// goes on after main returns; what it needs lives until the page goes.
enum class WebStore { Browser, Blocked, Scratch };

struct WebRun {
  Options options;
  std::filesystem::path data;
  WebStore store = WebStore::Scratch;
  bool takenOver = false;
  std::unique_ptr<autoplay::Session> session;
  std::unique_ptr<engine::WebShell> shell;
};

EM_JS(void, mr_page_clock, (double frame, double time), {
  var page = window.morphRunner;
  if (page && page.status) {
    page.status.frame = frame;
    page.status.time = time;
  }
});

// The page's status object (app/web/index.html and the browser test read it).
// It goes to the page only when it changes; the frame count and the game
// time, which change every frame, are written into it alone.
void PublishPageStatus(const WebRun& run) {
  static std::string published;
  nlohmann::json status = PageStatus();
  status["storage"] = run.store == WebStore::Browser   ? "indexeddb"
                      : run.store == WebStore::Scratch ? "scratch"
                                                       : "memory";
  status["saved"] = run.store == WebStore::Browser && engine::WebStorage::saved();
  status["contextLost"] = run.shell && run.shell->contextLost();
  status["takenOver"] = run.takenOver;
  const nlohmann::json frame = status["frame"], time = status["time"];
  status.erase("frame");
  status.erase("time");
  std::string text = status.dump();
  if (text != published) {
    published = std::move(text);
    status["frame"] = frame;
    status["time"] = time;
    engine::WebPage::SetStatus(status.dump());
    return;
  }
  mr_page_clock(frame.is_number() ? frame.get<double>() : 0.0, time.is_number() ? time.get<double>() : 0.0);
}

void StartWeb(WebRun& run) {
  const Options& options = run.options;
  const std::filesystem::path& data = run.data;
  engine::Paths::SetDataFolder(data);
  engine::Log::Init((data / "log.txt").string());
  const char* kept = run.store == WebStore::Browser   ? "browser storage"
                     : run.store == WebStore::Scratch ? "a scratch folder in memory: the player's save is not touched"
                                                      : "memory only";
  engine::Log::Info("{} in {} ({})", VersionText(), data.string(), kept);
  if (run.store == WebStore::Blocked) {
    engine::WebPage::Notice("Progress will not be kept: this browser blocks storage for this page.");
  }
  Settings settings = Settings::Load(data / "settings.json");
  if (options.seed) {
    SeedRun(*options.seed);
  } else {
    engine::Random::SeedFromSystem();
  }
  engine::PlayerPrefs::Open((data / "prefs.json").string());
  engine::PlayerPrefs::BindToEngine();

  engine::WebShell::Config config;
  if (options.frames) config.limits.frameLimit = *options.frames;
  run.session = std::make_unique<autoplay::Session>(options);
  config.limits.stop = run.session->StopCondition();
  run.shell = std::make_unique<engine::WebShell>(config);
  std::string failure = run.shell->Open();
  if (!failure.empty()) {
    engine::Log::Error("cannot show the game: {}", failure);
    engine::WebPage::Notice("This browser cannot show the game (" + failure + ").");
    return;
  }
  StartScene(options, settings);
  run.session->Start();
  // After every frame (the frames a lost context skips too), and when a save lands.
  engine::BetweenFrames::AddPump([&run] { PublishPageStatus(run); });
  engine::WebStorage::OnSaved([&run] { PublishPageStatus(run); });
  LogRunning("in the browser");
  run.shell->Start([&run](long frames) {
    run.session->Finish(frames);
    EndRun(frames);
    engine::PlayerPrefs::Close();
    engine::WebStorage::SaveChanges();
  });
}

// Another page takes the game over: this one saves, stops writing and only
// then lets the folder go.
void GiveUp(WebRun& run, std::function<void()> release) {
  run.takenOver = true;
  if (run.shell) run.shell->Halt();
  engine::Audio::Update(0.0f);  // no frame comes to hush it: the paused game's sounds stop now
  if (engine::PlayerPrefs::isOpen()) engine::PlayerPrefs::Save();
  engine::WebStorage::Close([&run, release = std::move(release)] {
    PublishPageStatus(run);
    release();
  });
}

int RunWeb(const Options& options, const std::filesystem::path& data) {
  static WebRun run;
  run.options = options;
  run.data = data;
  if (data == kWebScratchFolder) {
    run.store = WebStore::Scratch;
    StartWeb(run);
    return kExitOk;
  }
  // Nothing of the folder is read or written before this page holds it.
  engine::WebFolderLock::Acquire(
      data.string(),
      [] {
        engine::WebStorage::Mount(run.data.string(), [](bool persistent) {
          run.store = persistent ? WebStore::Browser : WebStore::Blocked;
          StartWeb(run);
        });
      },
      [](std::function<void()> release) { GiveUp(run, std::move(release)); });
  return kExitOk;
}
#endif

}  // namespace

namespace {

// The files the game keeps in its data folder (and the names of those it
// writes beside the preferences): no output flag may point at one of them.
bool IsOwnFile(const std::filesystem::path& data, const std::filesystem::path& output) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path where = fs::weakly_canonical(fs::absolute(output, ec), ec);
  const fs::path folder = fs::weakly_canonical(fs::absolute(data, ec), ec);
  for (const char* name : {"prefs.json", "settings.json", "analytics.jsonl", "analytics.1.jsonl", "log.txt",
                           "log.1.txt", engine::FolderLock::kFileName}) {
    const fs::path own = folder / name;
    if (where == own) return true;
    // Another name for the same file (a link).
    std::error_code same;
    if (fs::equivalent(output, data / name, same) && !same) return true;
  }
  // The preferences' temporaries and the unreadable files moved aside.
  return where.parent_path() == folder && where.filename().string().rfind("prefs.json", 0) == 0;
}

}  // namespace

std::string CheckOutputs(const Options& options, const std::filesystem::path& data) {
  if (!options.report.empty() && options.report != "-" && IsOwnFile(data, options.report)) {
    return "--report '" + options.report + "' would overwrite the game's own file in " + data.string();
  }
  if (!options.record.empty() && IsOwnFile(data, options.record)) {
    return "--record '" + options.record + "' would overwrite the game's own file in " + data.string();
  }
  for (const ScreenshotRequest& shot : options.screenshots) {
    if (IsOwnFile(data, shot.path)) {
      return "--screenshot '" + shot.path + "' would overwrite the game's own file in " + data.string();
    }
  }
  return "";
}

std::filesystem::path WebDataFolder(const Options& options) {
  if (!options.dataDir.empty()) return std::filesystem::path(options.dataDir);
  return options.commandLine ? kWebScratchFolder : kWebPlayerFolder;
}

std::string CheckWebOutputs(const Options& options, const std::filesystem::path& data) {
  if (std::string bad = CheckOutputs(options, data); !bad.empty()) return bad;
  if (data != kWebPlayerFolder) return CheckOutputs(options, kWebPlayerFolder);
  return "";
}

AdNetworkSettings ResolveAdNetwork(const Options& options, const Settings& settings) {
  AdNetworkSettings defaults;
  AdNetworkSettings out;
  out.fill = Pick(options.adFill, settings, "adFill", defaults.fill, 0.0f, 1.0f);
  out.latency = Pick(options.adLatency, settings, "adLatency", defaults.latency, 0.0f, 3600.0f);
  out.fail = Pick(options.adFail, settings, "adFail", defaults.fail, 0.0f, 1.0f);
  out.silent = Pick(options.adSilent, settings, "adSilent", defaults.silent, 0.0f, 1.0f);
  out.video = Pick(options.adVideo, settings, "adVideo", defaults.video, 0.001f, kMaxAdVideoSeconds);
  return out;
}

std::filesystem::path ChooseDataFolder(const Options& options) {
  if (!options.dataDir.empty()) return std::filesystem::path(options.dataDir);
  return engine::Paths::DefaultDataFolder(kAppName);
}

int App::Main(int argc, const char* const* argv) {
#ifdef __EMSCRIPTEN__
  // A browser has no terminal: what the desktop would print before it stops
  // goes on the page too (the flags of ?args=).
  std::ostringstream said;
  std::streambuf* terminal = std::cerr.rdbuf(said.rdbuf());
#endif
  int code = kExitOk;
  ParseResult parsed = ParseCommandLine(argc, argv);
  if (!parsed.ok()) {
    std::cerr << parsed.error << '\n';
    code = kExitUsage;
  } else {
    code = Run(parsed.options);
  }
#ifdef __EMSCRIPTEN__
  std::cerr.rdbuf(terminal);
  std::cerr << said.str();
  if (code != kExitOk) {
    std::string line = said.str().substr(0, said.str().find('\n'));
    engine::WebPage::Failed(line.empty() ? "the game stopped with exit code " + std::to_string(code) : line);
  }
#endif
  return code;
}

void SeedRun(uint32_t seed) {
  engine::Random::InitState(seed);
  // Streams of their own, so a prize draw or an ad request never moves the
  // level layouts; each still follows from the one seed.
  engine::Guid::Seed((static_cast<uint64_t>(seed) << 32) ^ 0x9e3779b97f4a7c15ull);
  sdk::LocalAdNetwork::Instance().Seed(seed ^ 0xad5eed00u);
}

namespace {

std::optional<std::string> ReadText(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool WriteText(const std::filesystem::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  return static_cast<bool>(out);
}

// "" when the save holds everything the run changed, else the line that says
// it does not. One last try first: the disk may have room again.
std::string UnsavedProgress() {
  engine::PrefStore* store = engine::PlayerPrefs::store();
  if (!store || store->Flush(engine::PrefStore::Retry::Now)) return "";
  if (store->inMemoryOnly()) return "this run's progress was not saved: the data folder could not be locked";
  const std::string why =
      store->lastError().empty() ? "the file there could be neither read nor moved aside" : store->lastError();
  return "the last progress was not saved to " + store->path().string() + " (" + why + ")";
}

// A replay runs the recorded run: its seed, its limits, its ad network.
void TakeFlagsFrom(const replay::Summary& rec, Options& options) {
  const replay::Header& h = rec.header;
  options.seed = h.seed;
  options.autoplay = h.autoplay == "best"     ? AutoplayMode::Best
                     : h.autoplay == "idle"   ? AutoplayMode::Idle
                     : h.autoplay == "random" ? AutoplayMode::Random
                                              : AutoplayMode::Off;
  options.levels = h.levels;
  // To the recording's last frame: its end line, or, cut short, the last frame written.
  if (rec.endFrames) {
    options.frames = std::max(rec.endFrames.value(), 1L);
  } else {
    options.frames = h.frames ? std::min(*h.frames, rec.lastFrame) : rec.lastFrame;
  }
  options.scene = h.scene;
  options.adFill = h.ads.fill;
  options.adLatency = h.ads.latency;
  options.adFail = h.ads.fail;
  options.adSilent = h.ads.silent;
  options.adVideo = h.ads.video;
  options.adAutoClose = h.ads.autoClose;
}

// The name of the save or settings file in `folder` that a replay would
// write over, or "".
std::string SaveFileIn(const std::filesystem::path& folder) {
  for (const char* name : {"prefs.json", "settings.json"}) {
    std::error_code ec;
    if (std::filesystem::exists(std::filesystem::symlink_status(folder / name, ec))) return name;
  }
  return "";
}

// A replay's own data folder under the system's temp folder.
std::filesystem::path ScratchFolder() {
  std::error_code ec;
  std::filesystem::path base = std::filesystem::temp_directory_path(ec);
  if (ec) base = "/tmp";
  for (int i = 0;; ++i) {
    std::filesystem::path p = base / ("morph-runner-replay-" + std::to_string(getpid()) + "-" + std::to_string(i));
    if (!std::filesystem::exists(p, ec)) return p;
  }
}

}  // namespace

int App::Run(const Options& given) {
  if (given.help) {
    std::cout << UsageText();
    return kExitOk;
  }
  if (given.version) {
    std::cout << VersionText() << '\n';
    return kExitOk;
  }

  Options options = given;
  std::optional<replay::Summary> recording;
  std::filesystem::path scratch;  // a replay's own data folder, gone at the end
  if (!options.replay.empty()) {
    replay::ScanResult read = replay::Scan(options.replay, MR_VERSION);
    if (!read.summary) {
      std::cerr << "morph-runner: " << read.error << '\n';
      return kExitUsage;
    }
    recording = std::move(read.summary);
    if (!recording->endFrames && recording->lastFrame == 0) {
      std::cerr << "morph-runner: " << options.replay << ": cut short: nothing was recorded after its first line\n";
      return kExitUsage;
    }
    TakeFlagsFrom(*recording, options);
    if (options.dataDir.empty()) {
      scratch = ScratchFolder();
      options.dataDir = scratch.string();
    } else if (std::string own = SaveFileIn(options.dataDir); !own.empty()) {
      std::cerr << "morph-runner: --replay starts from the save and settings it recorded and would write over "
                << (std::filesystem::path(options.dataDir) / own).string()
                << "; give it a --data-dir without a prefs.json or settings.json, or none\n";
      return kExitUsage;
    }
  }
  struct RemoveScratch {
    const std::filesystem::path& path;
    ~RemoveScratch() {
      std::error_code ec;
      if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
  } removeScratch{scratch};

#ifdef __EMSCRIPTEN__
  // The browser's folders are its own (browser storage, or memory).
  const bool web = !options.headless;
  std::filesystem::path data = web ? WebDataFolder(options) : ChooseDataFolder(options);
#else
  const bool web = false;
  std::filesystem::path data = ChooseDataFolder(options);
#endif
  if (data.empty()) {
    std::cerr << "morph-runner: no data folder: neither XDG_DATA_HOME nor HOME is set; "
                 "use --data-dir\n";
    return kExitFailure;
  }
  if (std::string bad = web ? CheckWebOutputs(options, data) : CheckOutputs(options, data); !bad.empty()) {
    std::cerr << "morph-runner: " << bad << '\n';
    return kExitUsage;
  }
  std::string why = engine::Paths::EnsureFolder(data);
  if (!why.empty()) {
    std::cerr << "morph-runner: cannot create the data folder '" << data.string() << "' (" << why
              << ")\n";
    return kExitFailure;
  }
  // After the data folder is made: a report may be meant to go inside it.
  if (std::string bad = autoplay::Session::CheckReportFile(options); !bad.empty()) {
    std::cerr << "morph-runner: " << bad << '\n';
    return kExitUsage;
  }
#ifdef __EMSCRIPTEN__
  if (web) return RunWeb(options, data);
#endif
  // Before anything in the folder is touched: a second game here would undo
  // this one's progress.
  engine::FolderLock lock;
  const engine::FolderLock::Result locked = lock.Acquire(data, why);
  if (locked == engine::FolderLock::Result::InUse || locked == engine::FolderLock::Result::Refused) {
    std::cerr << "morph-runner: " << why << '\n';
    return kExitFailure;
  }
  const std::string lockNote = why;
  if (recording) {
    const replay::Header& h = recording->header;
    if ((h.prefs && !WriteText(data / "prefs.json", *h.prefs)) ||
        (h.settings && !WriteText(data / "settings.json", *h.settings))) {
      std::cerr << "morph-runner: cannot write the recorded save into '" << data.string() << "'\n";
      return kExitFailure;
    }
  }
  engine::Paths::SetDataFolder(data);
  engine::Log::Init((data / "log.txt").string());
  engine::Log::Info("{} in {}", VersionText(), data.string());
  // Without the lock another game may be saving here: this one plays on but never writes the save.
  if (locked == engine::FolderLock::Result::Unavailable) {
    engine::Log::Warn("{}; playing on, but this run's progress will not be saved", lockNote);
  } else if (!lockNote.empty()) {
    engine::Log::Warn("{}", lockNote);
  }
  if (recording) engine::Log::Info("replaying {}", options.replay);

  Settings settings = Settings::Load(data / "settings.json");

  // An autoplayed or recorded run can always be played again: it gets a
  // seed, and the seed goes into the report and the recording.
  Options& run = options;
  if (!run.seed && (run.autoplay != AutoplayMode::Off || !run.record.empty())) run.seed = std::random_device{}();
  if (run.seed) {
    SeedRun(*run.seed);
    engine::Log::Info("random seed {}", *run.seed);
  } else {
    engine::Random::SeedFromSystem();
  }

  std::optional<replay::Recorder> recorder;
  if (!run.record.empty()) {
    replay::Header h;
    h.game = MR_VERSION;
    h.seed = *run.seed;
    h.headless = run.headless;
    h.autoplay = ToString(run.autoplay);
    h.levels = run.levels;
    h.frames = run.frames;
    h.scene = run.scene;
    h.frameTime = engine::HeadlessShell::Config{}.frameTime;
    const sdk::AdNetworkSettings ads = NetworkSettings(run, settings);
    h.ads = {static_cast<float>(ads.fillRate), static_cast<float>(ads.loadLatency),
             static_cast<float>(ads.failureRate), static_cast<float>(ads.silentRate),
             static_cast<float>(ads.videoLength), ads.autoClose};
    h.prefs = ReadText(data / "prefs.json");
    h.settings = ReadText(data / "settings.json");
    replay::Writer writer;
    if (std::string cannot = writer.Open(run.record, h); !cannot.empty()) {
      std::cerr << "morph-runner: " << cannot << '\n';
      return kExitUsage;
    }
    // A window's frames take what its clock says; those times go in too.
    recorder.emplace(std::move(writer), !run.headless);
    engine::Log::Info("recording to {}", run.record);
  }
  std::optional<replay::Player> player;
  const bool cutShort = recording && !recording->endFrames;
  if (recording) player.emplace(options.replay, MR_VERSION, std::move(*recording));

  engine::Heap::Prefault(8u << 20);  // what the first levels allocate, ready before play begins
  engine::PlayerPrefs::Open((data / "prefs.json").string());
  if (locked == engine::FolderLock::Result::Unavailable) engine::PlayerPrefs::store()->KeepInMemory();
  engine::PlayerPrefs::BindToEngine();

  engine::ShellLimits limits;
  if (run.frames) limits.frameLimit = *run.frames;
  // The autoplayer and the run report; the session also ends stuck runs.
  autoplay::Session session(run);
  limits.stop = session.StopCondition();
  if (recorder) recorder->Attach(limits);
  if (player) {
    if (std::string cannot = player->Attach(limits); !cannot.empty()) {
      std::cerr << "morph-runner: " << cannot << '\n';
      return kExitUsage;
    }
  }
  auto endRecording = [&](long frames) {
    if (recorder) recorder->Finish(frames);
    if (player) player->Detach();
  };

  engine::QuitSignals::Clear();
  engine::QuitSignals::Install();
  long frames = 0;
  int code = kExitOk;
  if (run.headless) {
    StartScene(run, settings);
    session.Start();
    engine::HeadlessShell::Config config;
    config.limits = limits;
    if (player && player->FirstScreen()) std::tie(config.screenWidth, config.screenHeight) = *player->FirstScreen();
    engine::HeadlessShell shell(config);
    LogRunning("headless");
    frames = shell.Run();
    endRecording(frames);
    code = session.Finish(frames);
    EndRun(frames);
  } else {
#ifdef __EMSCRIPTEN__
    code = kExitFailure;  // the browser runs through RunWeb
#else
    engine::DesktopShell::Config config;
    config.width = run.windowWidth;
    config.height = run.windowHeight;
    if (player && player->FirstScreen()) std::tie(config.width, config.height) = *player->FirstScreen();
    config.vsync = !run.unpaced;
    config.paced = !run.unpaced;
    config.limits = limits;
    if (recorder) config.onPause = recorder->PauseHandler();
    if (player) config.onPause = player->PauseHandler();
    engine::DesktopShell shell(config);
    std::string failure = shell.Open();
    if (!failure.empty()) {
      std::cerr << "morph-runner: cannot open a window (" << failure << "); run with --headless\n";
      code = kExitFailure;
      endRecording(0);
    } else {
      StartScene(run, settings);
      session.Start();
      int shotsHook = HookScreenshots(run);
      LogRunning("in the window");
      frames = shell.Run();
      if (shotsHook) engine::Engine::Instance().RemoveHook(shotsHook);
      endRecording(frames);
      code = session.Finish(frames);
      EndRun(frames);  // while the GL context still exists
    }
#endif
  }
  engine::QuitSignals::Uninstall();
  // Stopped by its last frame, not by a signal: say it ended before its run did.
  if (cutShort && code == kExitOk && run.frames && frames >= *run.frames) {
    std::cerr << "morph-runner: " << run.replay << ": cut short (no end line): played the " << frames
              << " frames it holds\n";
    code = kExitUsage;
  }
  // The quit has flushed; a save that still did not reach the disk is the player's loss: say so.
  if (std::string lost = UnsavedProgress(); !lost.empty()) {
    std::cerr << "morph-runner: " << lost << '\n';
    engine::Log::Error("{}", lost);
    if (code == kExitOk) code = kExitFailure;
  }
  engine::PlayerPrefs::Close();
  return code;
}

}  // namespace app
