#pragma once
// One run of the app as the autoplayer and the run report see it: starts the
// player after the scene load, tells the shell when to stop (--levels, or a
// run that no longer makes progress) and writes the report however the run
// ended.
#include "app/Options.h"
#include "app/autoplay/Autoplayer.h"
#include "app/autoplay/RunReport.h"

#include <functional>
#include <memory>

namespace autoplay {

class Session {
 public:
  // No level begun within this much game time: the run is stuck.
  static constexpr double kNoProgressSeconds = 300.0;
  static constexpr int kExitNoProgress = 3;

  explicit Session(const app::Options& options);
  ~Session();

  // After the game scene was asked for, before the first frame.
  void Start();
  // For ShellLimits::stop: true ends the run.
  std::function<bool()> StopCondition();
  // After the frame loop, while the scene still exists: writes the report
  // and returns the exit code (0, 1 when the report could not be written, or
  // 3 for an autoplayed run that stopped making progress).
  int Finish(long frames);

  // Before the run: "" when --report can be written, else why not. Leaves
  // nothing behind that was not there.
  static std::string CheckReportFile(const app::Options& options);

 private:
  bool ShouldStop();
  static bool WriteReport(const std::string& path, const std::string& text, std::string& why);

  const app::Options& options_;
  std::unique_ptr<RunReport> report_;
  std::unique_ptr<Autoplayer> player_;
  bool watchProgress_ = false;  // an autoplayed run: a stuck one ends with kExitNoProgress
  bool noProgress_ = false;
  bool endIdle_ = false;  // a headless run nobody plays: ends after the same wait, with 0
  bool endedIdle_ = false;
};

}  // namespace autoplay
