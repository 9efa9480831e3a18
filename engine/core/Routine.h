#pragma once
// Timed routines: C++20 coroutines owned by a component.
//
//   Routine Blink() { for (;;) { co_await Wait(0.5f); Toggle(); } }
//   StartRoutine(Blink());
//
// A routine runs at once up to its first co_await; it is resumed after the
// frame's Update once its wait is over, and stopped (its frame destroyed)
// when its owner is disabled or destroyed.
#include <coroutine>
#include <functional>
#include <utility>

namespace engine {

class Routine {
 public:
  struct promise_type {
    enum class WaitKind { None, NextFrame, Scaled, Unscaled, Until };
    WaitKind wait = WaitKind::None;
    double resumeAt = 0.0;
    long frame = 0;
    std::function<bool()> until;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  Handle Release() { return std::exchange(handle_, {}); }

 private:
  Handle handle_;
};

// co_await Wait(seconds): scaled game time (frozen while timeScale is 0).
struct Wait {
  // Spelled out: not every compiler we build with makes Wait(0.5f) from the fields.
  Wait(float seconds_, bool unscaled_ = false) : seconds(seconds_), unscaled(unscaled_) {}
  float seconds;
  bool unscaled = false;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// co_await WaitUnscaled(seconds): real time, runs on during a pause.
inline Wait WaitUnscaled(float seconds) { return Wait{seconds, true}; }

// co_await NextFrame(): resumes in the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// co_await WaitUntil(predicate): checked once per frame.
struct WaitUntil {
  WaitUntil(std::function<bool()> predicate_) : predicate(std::move(predicate_)) {}
  std::function<bool()> predicate;
  bool await_ready() const { return predicate && predicate(); }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

}  // namespace engine
