#include "app/App.h"

#include "app/CommandLine.h"
#include "app/GameStart.h"
#include "app/autoplay/Session.h"
#include "app/replay/Replay.h"
#include "engine/core/Engine.h"
#include "engine/core/Heap.h"
#include "engine/core/HookOrder.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/FolderLock.h"
#include "engine/platform/HeadlessShell.h"
#include "engine/platform/Paths.h"
#include "engine/platform/QuitSignals.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/ScreenCapture.h"
#include "sdk/ads/LocalAdNetwork.h"

#ifdef __EMSCRIPTEN__
#include "app/WebRun.h"
#include "engine/platform/WebShell.h"
#else
#include "engine/platform/DesktopShell.h"
#endif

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

float Pick(const std::optional<float>& flag, const Settings& settings, const char* key, float fallback, float min,
           float max) {
  return flag ? *flag : settings.GetFloat(key, fallback, min, max);
}

#ifndef __EMSCRIPTEN__
// Asks for each screenshot during its frame, so that frame's capture writes it.
int HookScreenshots(const Options& options) {
  if (options.screenshots.empty()) return 0;
  for (const ScreenshotRequest& shot : options.screenshots) {
    if (options.frames && shot.frame > *options.frames) {
      engine::Log::Warn("--screenshot {}:{} comes after the last frame ({}) and will not be taken", shot.frame,
                        shot.path, *options.frames);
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
      engine::HookOrder::kScreenshot);
}
#endif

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

// The exit code to stop the run with, or none to go on to the next step.
using Stop = std::optional<int>;

// One run of the game from its options to its exit code, step by step. What
// a step sets up, the later ones use; it all goes, in the reverse order, when
// the run returns.
class Launch {
 public:
  explicit Launch(const Options& given) : options_(given) {}

  const Options& options() const { return options_; }
  const std::filesystem::path& data() const { return data_; }
  // A browser's page plays the game; a headless run stays in this call there too.
  bool inBrowser() const {
#ifdef __EMSCRIPTEN__
    return !options_.headless;
#else
    return false;
#endif
  }

  Stop ReadReplay();
  Stop PrepareDataFolder();
  Stop LockDataFolder();
  Stop WriteRecordedSave();
  void OpenLog();
  void LoadSettings() { settings_ = Settings::Load(data_ / "settings.json"); }
  void SeedGenerators();
  Stop OpenRecording();
  void OpenReplayPlayer();
  void OpenPrefs();
  Stop SetLimits();
  int Play();
  int Finish(int code);

 private:
  int PlayHeadless();
  int PlayInWindow();
  void EndRecording(long frames);
  int EndLoop(long frames);

  // Removes a replay's own data folder when the run returns.
  struct RemoveScratch {
    const std::filesystem::path& path;
    ~RemoveScratch() {
      std::error_code ec;
      if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
  };

  Options options_;
  std::optional<replay::Summary> recording_;
  std::filesystem::path scratch_;  // a replay's own data folder, gone at the end
  RemoveScratch removeScratch_{scratch_};
  std::filesystem::path data_;
  engine::FolderLock lock_;
  engine::FolderLock::Result locked_ = engine::FolderLock::Result::InUse;
  std::string lockNote_;
  Settings settings_;
  std::optional<replay::Recorder> recorder_;
  std::optional<replay::Player> player_;
  bool cutShort_ = false;
  std::optional<autoplay::Session> session_;
  engine::ShellLimits limits_;
  long frames_ = 0;
};

// A replay runs the recorded run: its flags, its save and settings, in a
// folder of its own unless --data-dir names one without a save.
Stop Launch::ReadReplay() {
  if (options_.replay.empty()) return std::nullopt;
  replay::ScanResult read = replay::Scan(options_.replay, MR_VERSION);
  if (!read.summary) {
    std::cerr << "morph-runner: " << read.error << '\n';
    return kExitUsage;
  }
  recording_ = std::move(read.summary);
  if (!recording_->endFrames && recording_->lastFrame == 0) {
    std::cerr << "morph-runner: " << options_.replay << ": cut short: nothing was recorded after its first line\n";
    return kExitUsage;
  }
  TakeFlagsFrom(*recording_, options_);
  if (options_.dataDir.empty()) {
    scratch_ = ScratchFolder();
    options_.dataDir = scratch_.string();
  } else if (std::string own = SaveFileIn(options_.dataDir); !own.empty()) {
    std::cerr << "morph-runner: --replay starts from the save and settings it recorded and would write over "
              << (std::filesystem::path(options_.dataDir) / own).string()
              << "; give it a --data-dir without a prefs.json or settings.json, or none\n";
    return kExitUsage;
  }
  return std::nullopt;
}

// Chooses the data folder, refuses outputs that would land on the game's own
// files, and makes the folder.
Stop Launch::PrepareDataFolder() {
  // The browser's folders are its own (browser storage, or memory).
  const bool web = inBrowser();
#ifdef __EMSCRIPTEN__
  data_ = web ? WebDataFolder(options_) : ChooseDataFolder(options_);
#else
  data_ = ChooseDataFolder(options_);
#endif
  if (data_.empty()) {
    std::cerr << "morph-runner: no data folder: neither XDG_DATA_HOME nor HOME is set; "
                 "use --data-dir\n";
    return kExitFailure;
  }
  if (std::string bad = web ? CheckWebOutputs(options_, data_) : CheckOutputs(options_, data_); !bad.empty()) {
    std::cerr << "morph-runner: " << bad << '\n';
    return kExitUsage;
  }
  if (std::string why = engine::Paths::EnsureFolder(data_); !why.empty()) {
    std::cerr << "morph-runner: cannot create the data folder '" << data_.string() << "' (" << why << ")\n";
    return kExitFailure;
  }
  // After the data folder is made: a report may be meant to go inside it.
  if (std::string bad = autoplay::Session::CheckReportFile(options_); !bad.empty()) {
    std::cerr << "morph-runner: " << bad << '\n';
    return kExitUsage;
  }
  return std::nullopt;
}

// Before anything in the folder is touched: a second game here would undo
// this one's progress.
Stop Launch::LockDataFolder() {
  locked_ = lock_.Acquire(data_, lockNote_);
  if (locked_ == engine::FolderLock::Result::InUse || locked_ == engine::FolderLock::Result::Refused) {
    std::cerr << "morph-runner: " << lockNote_ << '\n';
    return kExitFailure;
  }
  return std::nullopt;
}

Stop Launch::WriteRecordedSave() {
  if (!recording_) return std::nullopt;
  const replay::Header& h = recording_->header;
  if ((h.prefs && !WriteText(data_ / "prefs.json", *h.prefs)) ||
      (h.settings && !WriteText(data_ / "settings.json", *h.settings))) {
    std::cerr << "morph-runner: cannot write the recorded save into '" << data_.string() << "'\n";
    return kExitFailure;
  }
  return std::nullopt;
}

void Launch::OpenLog() {
  engine::Paths::SetDataFolder(data_);
  engine::Log::Init((data_ / "log.txt").string());
  engine::Log::Info("{} in {}", VersionText(), data_.string());
  // Without the lock another game may be saving here: this one plays on but never writes the save.
  if (locked_ == engine::FolderLock::Result::Unavailable) {
    engine::Log::Warn("{}; playing on, but this run's progress will not be saved", lockNote_);
  } else if (!lockNote_.empty()) {
    engine::Log::Warn("{}", lockNote_);
  }
  if (recording_) engine::Log::Info("replaying {}", options_.replay);
}

// An autoplayed or recorded run can always be played again: it gets a seed,
// and the seed goes into the report and the recording.
void Launch::SeedGenerators() {
  if (!options_.seed && (options_.autoplay != AutoplayMode::Off || !options_.record.empty())) {
    options_.seed = std::random_device{}();
  }
  if (options_.seed) {
    SeedRun(*options_.seed);
    engine::Log::Info("random seed {}", *options_.seed);
  } else {
    engine::Random::SeedFromSystem();
  }
}

// --record: the recording opens with everything a replay needs to start the
// same run (seed, flags, ad network, save and settings).
Stop Launch::OpenRecording() {
  if (options_.record.empty()) return std::nullopt;
  replay::Header h;
  h.game = MR_VERSION;
  h.seed = *options_.seed;
  h.headless = options_.headless;
  h.autoplay = ToString(options_.autoplay);
  h.levels = options_.levels;
  h.frames = options_.frames;
  h.scene = options_.scene;
  h.frameTime = engine::HeadlessShell::Config{}.frameTime;
  const sdk::AdNetworkSettings ads = NetworkSettings(options_, settings_);
  h.ads = {static_cast<float>(ads.fillRate),   static_cast<float>(ads.loadLatency), static_cast<float>(ads.failureRate),
           static_cast<float>(ads.silentRate), static_cast<float>(ads.videoLength), ads.autoClose};
  h.prefs = ReadText(data_ / "prefs.json");
  h.settings = ReadText(data_ / "settings.json");
  replay::Writer writer;
  if (std::string cannot = writer.Open(options_.record, h); !cannot.empty()) {
    std::cerr << "morph-runner: " << cannot << '\n';
    return kExitUsage;
  }
  // A window's frames take what its clock says; those times go in too.
  recorder_.emplace(std::move(writer), !options_.headless);
  engine::Log::Info("recording to {}", options_.record);
  return std::nullopt;
}

void Launch::OpenReplayPlayer() {
  cutShort_ = recording_ && !recording_->endFrames;
  if (recording_) player_.emplace(options_.replay, MR_VERSION, std::move(*recording_));
}

void Launch::OpenPrefs() {
  engine::Heap::Prefault(8u << 20);  // what the first levels allocate, ready before play begins
  engine::PlayerPrefs::Open((data_ / "prefs.json").string());
  if (locked_ == engine::FolderLock::Result::Unavailable) engine::PlayerPrefs::store()->KeepInMemory();
  engine::PlayerPrefs::BindToEngine();
}

// When the run stops: its frame limit, the session (the autoplayer and the
// run report, which also ends stuck runs), and the recording or the replay.
Stop Launch::SetLimits() {
  if (options_.frames) limits_.frameLimit = *options_.frames;
  session_.emplace(options_);
  limits_.stop = session_->StopCondition();
  if (recorder_) recorder_->Attach(limits_);
  if (player_) {
    if (std::string cannot = player_->Attach(limits_); !cannot.empty()) {
      std::cerr << "morph-runner: " << cannot << '\n';
      return kExitUsage;
    }
  }
  return std::nullopt;
}

void Launch::EndRecording(long frames) {
  if (recorder_) recorder_->Finish(frames);
  if (player_) player_->Detach();
}

// After the frame loop: the recording's last line, the session's verdict
// and report, and the run's end.
int Launch::EndLoop(long frames) {
  frames_ = frames;
  EndRecording(frames_);
  const int code = session_->Finish(frames_);
  EndRun(frames_);
  return code;
}

// The frame loop, headless or in the window, between the quit signals.
int Launch::Play() {
  engine::QuitSignals::Clear();
  engine::QuitSignals::Install();
  const int code = options_.headless ? PlayHeadless() : PlayInWindow();
  engine::QuitSignals::Uninstall();
  return code;
}

int Launch::PlayHeadless() {
  StartScene(options_, settings_);
  session_->Start();
  engine::HeadlessShell::Config config;
  config.limits = limits_;
  if (player_ && player_->FirstScreen()) std::tie(config.screenWidth, config.screenHeight) = *player_->FirstScreen();
  engine::HeadlessShell shell(config);
  LogRunning("headless");
  return EndLoop(shell.Run());
}

int Launch::PlayInWindow() {
#ifdef __EMSCRIPTEN__
  return kExitFailure;  // the browser runs through RunWeb
#else
  engine::DesktopShell::Config config;
  config.width = options_.windowWidth;
  config.height = options_.windowHeight;
  if (player_ && player_->FirstScreen()) std::tie(config.width, config.height) = *player_->FirstScreen();
  config.vsync = !options_.unpaced;
  config.paced = !options_.unpaced;
  config.limits = limits_;
  if (recorder_) config.onPause = recorder_->PauseHandler();
  if (player_) config.onPause = player_->PauseHandler();
  engine::DesktopShell shell(config);
  std::string failure = shell.Open();
  if (!failure.empty()) {
    std::cerr << "morph-runner: cannot open a window (" << failure << "); run with --headless\n";
    EndRecording(0);
    return kExitFailure;
  }
  StartScene(options_, settings_);
  session_->Start();
  int shotsHook = HookScreenshots(options_);
  LogRunning("in the window");
  const long frames = shell.Run();
  if (shotsHook) engine::Engine::Instance().RemoveHook(shotsHook);
  return EndLoop(frames);  // while the GL context still exists
#endif
}

// What the played run's exit code becomes: a replay cut short, a save that
// did not reach the disk.
int Launch::Finish(int code) {
  // Stopped by its last frame, not by a signal: say it ended before its run did.
  if (cutShort_ && code == kExitOk && options_.frames && frames_ >= *options_.frames) {
    std::cerr << "morph-runner: " << options_.replay << ": cut short (no end line): played the " << frames_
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

int PrintAbout(const Options& given) {
  if (given.help) {
    std::cout << UsageText();
  } else {
    std::cout << VersionText() << '\n';
  }
  return kExitOk;
}

}  // namespace

int App::Run(const Options& given) {
  if (given.help || given.version) return PrintAbout(given);
  Launch run(given);
  if (Stop stop = run.ReadReplay()) return *stop;
  if (Stop stop = run.PrepareDataFolder()) return *stop;
#ifdef __EMSCRIPTEN__
  // The page plays on after this returns.
  if (run.inBrowser()) return RunWeb(run.options(), run.data());
#endif
  if (Stop stop = run.LockDataFolder()) return *stop;
  if (Stop stop = run.WriteRecordedSave()) return *stop;
  run.OpenLog();
  run.LoadSettings();
  run.SeedGenerators();
  if (Stop stop = run.OpenRecording()) return *stop;
  run.OpenReplayPlayer();
  run.OpenPrefs();
  if (Stop stop = run.SetLimits()) return *stop;
  return run.Finish(run.Play());
}

}  // namespace app
