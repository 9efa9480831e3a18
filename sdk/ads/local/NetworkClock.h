#pragma once
// The local ad network's time, in seconds. In the window it is wall time;
// tests move a manual clock by hand, and headless runs move it by each
// frame's unscaled time, so that both are reproducible. The network's lock
// guards it.
#include <chrono>

namespace sdk {

enum class AdClock {
  Wall,          // real seconds; the window
  Manual,        // moves only by AdvanceTime; tests
  EngineFrames,  // advanced by each frame's unscaled time; headless runs
};

class NetworkClock {
 public:
  NetworkClock();

  AdClock kind() const { return kind_; }
  double Now() const;
  // Another kind of clock that goes on from the time this one shows, so that
  // what is due stays where it was.
  void SwitchTo(AdClock kind);
  // `kind` from time 0 on.
  void Restart(AdClock kind);
  // Manual and engine clocks: time moves on to `seconds`, never back.
  void MoveOnTo(double seconds);

 private:
  AdClock kind_ = AdClock::Wall;
  double manualNow_ = 0.0;
  std::chrono::steady_clock::time_point epoch_;
};

}  // namespace sdk
