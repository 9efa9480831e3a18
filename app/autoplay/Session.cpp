#include "app/autoplay/Session.h"

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <random>

namespace autoplay {

Session::Session(const app::Options& options) : options_(options) {
  const bool playing = options.autoplay != app::AutoplayMode::Off;
  // An autoplayed run that is stuck must end, and says so (a replay of one
  // stops at the same frame). Nobody plays a headless run without the
  // autoplayer: it ends too, but nothing went wrong. A replay of a run played
  // by hand plays to its last frame, however long the player took.
  watchProgress_ = playing;
  endIdle_ = !playing && options.headless && options.replay.empty();
  if (!playing && options.report.empty() && !watchProgress_ && !endIdle_ && !options.levels) return;
  // The app gives every autoplayed run a seed (App::Run).
  const uint32_t seed = options.seed.value_or(0);
  report_ =
      std::make_unique<RunReport>(app::ToString(playing ? options.autoplay : app::AutoplayMode::Off), options.seed);
  // A replay's taps and drags are in its file: nobody else plays.
  if (playing && options.replay.empty()) player_ = std::make_unique<Autoplayer>(options.autoplay, seed);
}

Session::~Session() = default;

void Session::Start() {
  if (report_) report_->Attach();
  if (player_) {
    player_->Start();
    engine::Log::Info("autoplay: {}", app::ToString(options_.autoplay));
  }
}

std::function<bool()> Session::StopCondition() {
  // Captures this, so the session must outlive whoever holds the function.
  return [this] { return ShouldStop(); };
}

bool Session::ShouldStop() {
  if (!report_) return false;
  if (options_.levels && report_->levelsFinished() >= *options_.levels) return true;
  if ((watchProgress_ || endIdle_) && report_->SecondsSinceLevelBegin() > kNoProgressSeconds) {
    (watchProgress_ ? noProgress_ : endedIdle_) = true;
    return true;
  }
  return false;
}

int Session::Finish(long frames) {
  if (player_) player_->Stop();
  if (!report_) return 0;
  report_->Detach();
  if (noProgress_) {
    std::cerr << "morph-runner: no level began in " << kNoProgressSeconds / 60.0
              << " minutes of game time; stopping after " << frames << " frames\n";
    engine::Log::Error("no level began in {} s of game time; the run is stuck", kNoProgressSeconds);
  }
  if (endedIdle_) {
    std::cerr << "morph-runner: nobody plays a headless run without --autoplay; no level began in "
              << kNoProgressSeconds / 60.0 << " minutes, so it stops after " << frames << " frames\n";
  }
  bool written = true;
  if (!options_.report.empty()) {
    const std::string text = report_->ToJson().dump(2) + "\n";
    if (options_.report == "-") {
      std::cout << text << std::flush;
      written = static_cast<bool>(std::cout);
    } else {
      std::string why;
      written = WriteReport(options_.report, text, why);
      if (!written)
        std::cerr << "morph-runner: cannot write the report to '" << options_.report << "' (" << why << ")\n";
    }
  }
  if (noProgress_) return kExitNoProgress;
  return written ? 0 : 1;
}

namespace {

// Opened without waiting (a FIFO nobody reads says so instead of hanging).
int OpenReport(const std::string& path, int flags, std::string& why) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | flags, 0644);
  if (fd < 0) {
    why = errno == ENXIO ? "nothing reads from it" : std::strerror(errno);
    return -1;
  }
  const int status = ::fcntl(fd, F_GETFL);
  if (status >= 0) ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
  return fd;
}

}  // namespace

bool Session::WriteReport(const std::string& path, const std::string& text, std::string& why) {
  struct stat st {};
  // A regular file is replaced whole; a pipe or terminal is written to as it is.
  const bool regular = ::stat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode);
  int fd = OpenReport(path, O_CREAT | (regular ? O_TRUNC : 0), why);
  if (fd < 0) return false;
  bool ok = engine::Files::WriteAll(fd, text.data(), text.size());
  if (!ok) why = std::strerror(errno);
  if (::close(fd) != 0 && ok) {
    ok = false;
    why = std::strerror(errno);
  }
  return ok;
}

std::string Session::CheckReportFile(const app::Options& options) {
  if (options.report.empty() || options.report == "-") return "";
  struct stat st {};
  const bool existed = ::stat(options.report.c_str(), &st) == 0;
  if (existed && S_ISDIR(st.st_mode)) return "cannot write the report to '" + options.report + "' (it is a folder)";
  std::string why;
  int fd = OpenReport(options.report, O_CREAT, why);
  if (fd < 0) return "cannot write the report to '" + options.report + "' (" + why + ")";
  ::close(fd);
  if (!existed) ::unlink(options.report.c_str());
  return "";
}

}  // namespace autoplay
