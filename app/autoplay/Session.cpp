/*
 * Ties the report and the player to one run of the app. The constructor decides from the options
 * which of the two exist, Start sets them going, the stop condition is polled during the run, and
 * Finish closes both and writes the report. The level goal and the stuck-run check both read the
 * report's counters, so a report object can exist even when no report file was asked for.
 */
#include "app/autoplay/Session.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"

#include <fstream>
#include <iostream>
#include <random>

namespace autoplay {

// Options are kept by reference and read again up to Finish, so they must outlive the session.
Session::Session(const app::Options& options) : options_(options) {
  const bool playing = options.autoplay != app::AutoplayMode::Off;
  // Nobody watches a headless run or an autoplayed one: a stuck run must end.
  watchProgress_ = playing || options.headless;
  // With nothing to play, report, watch or count, both pointers stay null and the later calls do
  // nothing.
  if (!playing && options.report.empty() && !watchProgress_ && !options.levels) return;
  // The app gives every autoplayed run a seed (App::Run).
  const uint32_t seed = options.seed.value_or(0);
  report_ = std::make_unique<RunReport>(app::ToString(playing ? options.autoplay : app::AutoplayMode::Off),
                                        options.seed);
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
  // Checked before the progress limit, so a run that has reached its goal is not marked as stuck.
  if (options_.levels && report_->levelsFinished() >= *options_.levels) return true;
  // Only a level beginning resets this clock; finishing one does not.
  if (watchProgress_ && report_->SecondsSinceLevelBegin() > kNoProgressSeconds) {
    noProgress_ = true;
    return true;
  }
  return false;
}

int Session::Finish(long frames) {
  if (player_) player_->Stop();
  if (!report_) return 0;
  // Must precede ToJson, since the wall time is set only on detaching.
  report_->Detach();
  if (noProgress_) {
    std::cerr << "morph-runner: no level began in " << kNoProgressSeconds / 60.0
              << " minutes of game time; stopping after " << frames << " frames\n";
    engine::Log::Error("no level began in {} s of game time; the run is stuck", kNoProgressSeconds);
  }
  if (!options_.report.empty()) {
    const std::string text = report_->ToJson().dump(2);
    if (options_.report == "-") {
      std::cout << text << std::endl;
    } else {
      std::ofstream out(options_.report, std::ios::trunc);
      out << text << '\n';
      if (!out) std::cerr << "morph-runner: cannot write the report to '" << options_.report << "'\n";
    }
  }
  return noProgress_ ? kExitNoProgress : 0;
}

}  // namespace autoplay
