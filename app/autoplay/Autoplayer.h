#pragma once
// The built-in player: once a frame, before the frame's input is applied, its
// strategy reads the screen and moves the finger. It plays only through
// engine::Input, as a person would.
#include "app/Options.h"
#include "app/autoplay/Strategy.h"

#include <cstdint>
#include <memory>

namespace autoplay {

class Autoplayer {
 public:
  Autoplayer(app::AutoplayMode mode, uint32_t seed);
  ~Autoplayer();
  Autoplayer(const Autoplayer&) = delete;
  Autoplayer& operator=(const Autoplayer&) = delete;

  void Start();
  void Stop();

 private:
  void Frame();

  std::unique_ptr<Strategy> strategy_;
  Play play_;
  int hook_ = 0;
};

std::unique_ptr<Strategy> MakeStrategy(app::AutoplayMode mode);

}  // namespace autoplay
