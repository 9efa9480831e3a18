#include "app/WebRun.h"

#include "app/App.h"
#include "app/CommandLine.h"
#include "app/GameStart.h"
#include "app/PageStatus.h"
#include "app/Settings.h"
#include "app/autoplay/Session.h"
#include "engine/audio/Audio.h"
#include "engine/core/BetweenFrames.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Paths.h"
#include "engine/platform/WebFolderLock.h"
#include "engine/platform/WebShell.h"
#include "engine/platform/WebStorage.h"
#include "engine/prefs/PlayerPrefs.h"

#include <emscripten.h>

#include <functional>
#include <memory>
#include <string>

namespace app {
namespace {

enum class WebStore { Browser, Blocked, Scratch };

// What the run needs lives until the page goes.
struct WebRun {
  Options options;
  std::filesystem::path data;
  WebStore store = WebStore::Scratch;
  bool takenOver = false;
  std::unique_ptr<autoplay::Session> session;
  std::unique_ptr<engine::WebShell> shell;
};

// clang-format off
EM_JS(void, mr_page_clock, (double frame, double time), {
  var page = window.morphRunner;
  if (page && page.status) {
    page.status.frame = frame;
    page.status.time = time;
  }
});
// clang-format on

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

// The log goes into the folder, and its first line says where the save is kept.
void OpenWebLog(const WebRun& run) {
  engine::Paths::SetDataFolder(run.data);
  engine::Log::Init((run.data / "log.txt").string());
  const char* kept = run.store == WebStore::Browser   ? "browser storage"
                     : run.store == WebStore::Scratch ? "a scratch folder in memory: the player's save is not touched"
                                                      : "memory only";
  engine::Log::Info("{} in {} ({})", VersionText(), run.data.string(), kept);
  if (run.store == WebStore::Blocked) {
    engine::WebPage::Notice("Progress will not be kept: this browser blocks storage for this page.");
  }
}

void SeedWebRun(const Options& options) {
  if (options.seed) {
    SeedRun(*options.seed);
  } else {
    engine::Random::SeedFromSystem();
  }
}

// The session (the autoplayer and the run report) and the web shell on the
// page's canvas; false, with a notice on the page, when it cannot show the game.
bool OpenWebShell(WebRun& run) {
  engine::WebShell::Config config;
  if (run.options.frames) config.limits.frameLimit = *run.options.frames;
  run.session = std::make_unique<autoplay::Session>(run.options);
  config.limits.stop = run.session->StopCondition();
  run.shell = std::make_unique<engine::WebShell>(config);
  std::string failure = run.shell->Open();
  if (!failure.empty()) {
    engine::Log::Error("cannot show the game: {}", failure);
    engine::WebPage::Notice("This browser cannot show the game (" + failure + ").");
    return false;
  }
  return true;
}

// After every frame (the frames a lost context skips too), and when a save lands.
void PublishStatusBetweenFrames(WebRun& run) {
  engine::BetweenFrames::AddPump([&run] { PublishPageStatus(run); });
  engine::WebStorage::OnSaved([&run] { PublishPageStatus(run); });
}

void StartWeb(WebRun& run) {
  OpenWebLog(run);
  Settings settings = Settings::Load(run.data / "settings.json");
  SeedWebRun(run.options);
  engine::PlayerPrefs::Open((run.data / "prefs.json").string());
  engine::PlayerPrefs::BindToEngine();
  if (!OpenWebShell(run)) return;
  StartScene(run.options, settings);
  run.session->Start();
  PublishStatusBetweenFrames(run);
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

}  // namespace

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

}  // namespace app
