/*
 * Turns a running game into a stream of frame-stamped events and feeds such a stream back in. On
 * the way out, the shell's frame callback, the applied-input listener and the pause handler all go
 * through Add, which stamps the current frame and hands the event to the writer. On the way in,
 * Pull keeps one event read ahead, BeforeFrame plays what is due, and InjectInput delivers the
 * pointer and key part later in the same frame. Both sides count from 1 in the frame callback, so
 * the numbers agree only if Attach runs before the first frame. The callbacks capture `this`, so
 * each object must outlive the frame loop.
 */
#include "app/replay/Replay.h"

#include "engine/core/HookOrder.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"

#include <utility>

namespace replay {

using engine::Input;
using engine::PointerEvent;

// ---- recording ----

Recorder::Recorder(Writer writer, bool frameTimes) : writer_(std::move(writer)), frameTimes_(frameTimes) {}

Recorder::~Recorder() {
  // Covers a run that ends without Finish: the listener would otherwise keep pointing at a dead
  // recorder.
  if (attached_) Input::SetAppliedListener({});
}

void Recorder::Add(Event::Kind kind, float x, float y, int key, bool down) {
  Event e;
  e.frame = frame_;
  e.kind = kind;
  e.x = x;
  e.y = y;
  e.key = key;
  e.down = down;
  // Comparing before and after logs the failure once, on the event that met it, not again on each
  // later one.
  const bool failedBefore = writer_.failed();
  writer_.Add(e);
  if (writer_.failed() && !failedBefore) {
    engine::Log::Error("cannot write the recording to {}; it ends at frame {}", writer_.path().string(), frame_);
  }
}

void Recorder::Attach(engine::ShellLimits& limits) {
  attached_ = true;
  limits.frameTime = [this](float t) {
    ++frame_;
    // The stored size starts at 0x0, so the first frame notes the real size and later frames note
    // changes.
    if (engine::Screen::width != width_ || engine::Screen::height != height_) {
      width_ = engine::Screen::width;
      height_ = engine::Screen::height;
      Add(Event::Kind::Screen, static_cast<float>(width_), static_cast<float>(height_));
    }
    if (frameTimes_) Add(Event::Kind::FrameTime, t);
    return t;
  };
  Input::SetAppliedListener(
      [this](const std::vector<PointerEvent>& pointer, const std::vector<engine::KeyEvent>& keys) {
        for (const PointerEvent& p : pointer) {
          const Event::Kind kind = p.kind == PointerEvent::Kind::Down ? Event::Kind::Down
                                   : p.kind == PointerEvent::Kind::Up ? Event::Kind::Up
                                                                      : Event::Kind::Move;
          Add(kind, p.position.x, p.position.y);
        }
        // Keys go after all of the frame's pointer events, the order InjectInput meets them in
        // again.
        for (const engine::KeyEvent& k : keys) Add(Event::Kind::Key, 0.0f, 0.0f, static_cast<int>(k.key), k.down);
      });
}

std::function<void(bool)> Recorder::PauseHandler() {
  return [this](bool paused) {
    // The shell reports it between frames: it belongs to the next one.
    ++frame_;
    // A pause after frame 10 is written as frame 11; stepping back then lets the frame callback
    // count to 11 itself.
    Add(Event::Kind::Pause, 0.0f, 0.0f, 0, paused);
    --frame_;
    engine::Engine::Instance().SetApplicationPaused(paused);
  };
}

void Recorder::Finish(long frames) {
  // Taken off before the end line is written, since a reader refuses an event after it.
  if (attached_) Input::SetAppliedListener({});
  attached_ = false;
  writer_.End(frames);
}

// ---- playing back ----

Player::Player(std::filesystem::path file, std::string gameVersion, Summary summary)
    : file_(std::move(file)), gameVersion_(std::move(gameVersion)), summary_(std::move(summary)) {
  // The run has them where it needs them; no need to hold them through it.
  summary_.header.prefs.reset();
  summary_.header.settings.reset();
}

Player::~Player() { Detach(); }

std::string Player::Attach(engine::ShellLimits& limits) {
  if (std::string why = OpenRegularFile(file_, in_); !why.empty())
    return "cannot open the replay " + file_.string() + " (" + why + ")";
  reader_ = std::make_unique<Reader>(in_, file_.string(), gameVersion_);
  // Parsed again just to bring the new stream to the first event; the values in use stay those of
  // `summary_`.
  Header again;
  if (!reader_->ReadHeader(again)) return reader_->error();
  Pull();
  limits.frameTime = [this](float t) { return BeforeFrame(t); };
  // After the shell and anything else queued this frame's input (a window's
  // pointer, say), before engine::Input applies it (order 100).
  hook_ = engine::Engine::Instance().AddHook(
      engine::FramePhase::Input, [this] { InjectInput(); }, engine::HookOrder::kReplay);
  return "";
}

// A finished, cut or failed file all leave `next_` empty; the run then goes on without recorded
// input, at the header's frame time.
void Player::Pull() {
  Event e;
  const Reader::Step step = reader_->Next(e);
  if (step == Reader::Step::Event) {
    next_ = e;
    return;
  }
  next_.reset();
  // Scan read it whole; only a file changed since then ends up here.
  if (step == Reader::Step::Failed) engine::Log::Error("replay stopped early: {}", reader_->error());
}

void Player::Detach() {
  if (hook_ != 0) engine::Engine::Instance().RemoveHook(hook_);
  hook_ = 0;
}

std::function<void(bool)> Player::PauseHandler() {
  return [](bool) {};
}

float Player::BeforeFrame(float shellFrameTime) {
  ++frame_;
  float dt = summary_.header.frameTime;
  frameInput_.clear();
  // With `frame_` at 5, events of frame 5 are played and one of frame 7 stays in `next_`. `e`
  // refers into `next_`, so Pull has to come after the switch.
  while (next_ && next_->frame <= frame_) {
    const Event& e = *next_;
    switch (e.kind) {
      case Event::Kind::Screen:
        engine::Screen::width = static_cast<int>(e.x);
        engine::Screen::height = static_cast<int>(e.y);
        break;
      case Event::Kind::FrameTime: dt = e.x; break;
      case Event::Kind::Pause: engine::Engine::Instance().SetApplicationPaused(e.down); break;
      default: frameInput_.push_back(e); break;
    }
    Pull();
  }
  (void)shellFrameTime;
  return dt;
}

void Player::InjectInput() {
  // Done even when the recording has nothing for this frame, or live input would slip into the
  // replay.
  Input::DiscardPending();
  for (const Event& e : frameInput_) {
    const engine::Vector2 at(e.x, e.y);
    switch (e.kind) {
      case Event::Kind::Down: Input::InjectPointerDown(at); break;
      case Event::Kind::Move: Input::InjectPointerMove(at); break;
      case Event::Kind::Up: Input::InjectPointerUp(at); break;
      case Event::Kind::Key: Input::InjectKey(static_cast<engine::KeyCode>(e.key), e.down); break;
      default: break;
    }
  }
  frameInput_.clear();
}

}  // namespace replay
