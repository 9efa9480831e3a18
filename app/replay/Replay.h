#pragma once
// Recording a run as it is played, and playing a recording back.
//
// Both see each frame from the shell just before it runs (ShellLimits::
// frameTime): that is where frames are counted, where a window's frame time
// and size and its focus changes are noted or played, and the input comes
// through engine::Input, whoever made it (the window, the autoplayer, a test).
#include "app/replay/ReplayFile.h"
#include "engine/platform/ShellLimits.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace replay {

class Recorder {
 public:
  // `frameTimes`: note each frame's time (a window's come from a real clock).
  Recorder(Writer writer, bool frameTimes);
  ~Recorder();
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;

  // Before the first frame.
  void Attach(engine::ShellLimits& limits);
  // For DesktopShell::Config::onPause: notes the window's focus changes and
  // passes them on to the engine.
  std::function<void(bool)> PauseHandler();
  // After the last frame: writes the end line.
  void Finish(long frames);

 private:
  void Add(Event::Kind kind, float x = 0.0f, float y = 0.0f, int key = 0, bool down = false);

  Writer writer_;
  bool frameTimes_;
  long frame_ = 0;  // the frame running, or about to
  int width_ = 0, height_ = 0;
  bool attached_ = false;
};

class Player {
 public:
  // Plays `file`, which Scan found whole as `summary`; its events are read as
  // the frames reach them, so a long recording costs no memory.
  Player(std::filesystem::path file, std::string gameVersion, Summary summary);
  ~Player();
  Player(const Player&) = delete;
  Player& operator=(const Player&) = delete;

  // Before the first frame: from now on only the recording's input counts.
  // "" or why the file cannot be read again.
  std::string Attach(engine::ShellLimits& limits);
  // For DesktopShell::Config::onPause: the window's own focus changes are
  // not this run's; the recording's are played instead.
  std::function<void(bool)> PauseHandler();
  void Detach();

  // The screen the recording starts on (its first size), if it says.
  std::optional<std::pair<int, int>> FirstScreen() const { return summary_.firstScreen; }

 private:
  float BeforeFrame(float shellFrameTime);
  void InjectInput();
  void Pull();

  std::filesystem::path file_;
  std::string gameVersion_;
  Summary summary_;
  std::ifstream in_;
  std::unique_ptr<Reader> reader_;
  std::optional<Event> next_;      // the first event not yet played
  std::vector<Event> frameInput_;  // this frame's input events
  long frame_ = 0;
  int hook_ = 0;
};

}  // namespace replay
