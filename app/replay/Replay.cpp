/*
 * Writes down what reaches the game, frame by frame, and later feeds it back in place of the live
 * input. Recorder and Player both hook the shell's frame time callback, which advances their frame
 * count, and meet the input around engine::Input: Recorder listens to what was applied, Player
 * injects just before. On playback, screen, time and pause events take effect in BeforeFrame, and
 * the input waits for InjectInput, which gets its share of the events through inputFrom_ and
 * next_.
 */
#include "app/replay/Replay.h"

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
  // The listener holds this object's address, so it must not outlive it.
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
  // Writer stays failed once it has failed, so comparing before and after logs the error once and
  // not for each later event.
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
    // The stored size starts at 0 by 0, so the first frame notes any real size, which FirstScreen
    // later finds.
    if (engine::Screen::width != width_ || engine::Screen::height != height_) {
      width_ = engine::Screen::width;
      height_ = engine::Screen::height;
      Add(Event::Kind::Screen, static_cast<float>(width_), static_cast<float>(height_));
    }
    if (frameTimes_) Add(Event::Kind::FrameTime, t);
    return t;
  };
  Input::SetAppliedListener([this](const std::vector<PointerEvent>& pointer, const std::vector<engine::KeyEvent>& keys) {
    for (const PointerEvent& p : pointer) {
      const Event::Kind kind = p.kind == PointerEvent::Kind::Down ? Event::Kind::Down
                               : p.kind == PointerEvent::Kind::Up ? Event::Kind::Up
                                                                  : Event::Kind::Move;
      Add(kind, p.position.x, p.position.y);
    }
    for (const engine::KeyEvent& k : keys) Add(Event::Kind::Key, 0.0f, 0.0f, static_cast<int>(k.key), k.down);
  });
}

std::function<void(bool)> Recorder::PauseHandler() {
  return [this](bool paused) {
    // The shell reports it between frames: it belongs to the next one.
    ++frame_;
    // Between frames 199 and 200 the count is 199, so the pause is written for frame 200; the
    // count then drops back because the next frame callback raises it again.
    Add(Event::Kind::Pause, 0.0f, 0.0f, 0, paused);
    --frame_;
    engine::Engine::Instance().SetApplicationPaused(paused);
  };
}

void Recorder::Finish(long frames) {
  if (attached_) Input::SetAppliedListener({});
  // Cleared so that the destructor won't remove a listener set by someone else since.
  attached_ = false;
  writer_.End(frames);
}

// ---- playing back ----

namespace {
bool IsInput(Event::Kind k) {
  return k == Event::Kind::Down || k == Event::Kind::Move || k == Event::Kind::Up || k == Event::Kind::Key;
}
}  // namespace

Player::Player(Recording recording) : recording_(std::move(recording)) {}

Player::~Player() { Detach(); }

std::optional<std::pair<int, int>> Player::FirstScreen() const {
  for (const Event& e : recording_.events) {
    if (e.kind == Event::Kind::Screen) return std::make_pair(static_cast<int>(e.x), static_cast<int>(e.y));
  }
  return std::nullopt;
}

void Player::Attach(engine::ShellLimits& limits) {
  limits.frameTime = [this](float t) { return BeforeFrame(t); };
  // After the shell and anything else queued this frame's input (a window's
  // pointer, say), before engine::Input applies it (order 100).
  hook_ = engine::Engine::Instance().AddHook(engine::FramePhase::Input, [this] { InjectInput(); }, 99);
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
  // Starts from the header each frame: with 1/60 there and a FrameTime event of 0.0171 for frame 1
  // alone, frame 1 takes 0.0171 and frame 2 is back at 1/60.
  float dt = recording_.header.frameTime;
  inputFrom_ = next_;
  const auto& events = recording_.events;
  // Relies on the events being in frame order, which Parse checks. Input events are only passed
  // over here.
  for (; next_ < events.size() && events[next_].frame <= frame_; ++next_) {
    const Event& e = events[next_];
    switch (e.kind) {
      case Event::Kind::Screen:
        engine::Screen::width = static_cast<int>(e.x);
        engine::Screen::height = static_cast<int>(e.y);
        break;
      case Event::Kind::FrameTime: dt = e.x; break;
      case Event::Kind::Pause: engine::Engine::Instance().SetApplicationPaused(e.down); break;
      default: break;
    }
  }
  (void)shellFrameTime;
  return dt;
}

void Player::InjectInput() {
  // Runs even when the recording has no input for this frame, so that live input queued by the
  // window can't slip in.
  Input::DiscardPending();
  const auto& events = recording_.events;
  for (size_t i = inputFrom_; i < next_; ++i) {
    const Event& e = events[i];
    if (!IsInput(e.kind)) continue;
    const engine::Vector2 at(e.x, e.y);
    switch (e.kind) {
      case Event::Kind::Down: Input::InjectPointerDown(at); break;
      case Event::Kind::Move: Input::InjectPointerMove(at); break;
      case Event::Kind::Up: Input::InjectPointerUp(at); break;
      case Event::Kind::Key: Input::InjectKey(static_cast<engine::KeyCode>(e.key), e.down); break;
      default: break;
    }
  }
  inputFrom_ = next_;
}

}  // namespace replay
