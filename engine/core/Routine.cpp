/*
 * Records in a routine's promise what it waits for when it suspends, for whoever resumes it to
 * check, and logs exceptions that escape a routine.
 */
#include "engine/core/Routine.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <exception>

namespace engine {

void Routine::promise_type::unhandled_exception() {
  try {
    // Rethrowing lets the handlers see the type; returning normally ends the routine and keeps the
    // exception from its resumer.
    throw;
  } catch (const std::exception& e) {
    Log::Error("routine stopped by an exception: {}", e.what());
  } catch (...) {
    Log::Error("routine stopped by an unknown exception");
  }
}

void Wait::await_suspend(Routine::Handle h) const {
  auto& p = h.promise();
  p.wait = unscaled ? Routine::promise_type::WaitKind::Unscaled : Routine::promise_type::WaitKind::Scaled;
  // At time 10, a wait of 0.5 seconds gives 10.5.
  p.resumeAt = (unscaled ? Time::unscaledTime : Time::time) + seconds;
}

void NextFrame::await_suspend(Routine::Handle h) const {
  auto& p = h.promise();
  p.wait = Routine::promise_type::WaitKind::NextFrame;
  p.frame = Time::frameCount;
}

void WaitUntil::await_suspend(Routine::Handle h) const {
  auto& p = h.promise();
  p.wait = Routine::promise_type::WaitKind::Until;
  p.until = predicate;
}

}  // namespace engine
