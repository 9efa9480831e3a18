#pragma once
// Runs slow jobs (disk writes) away from the game's frames, one at a time, in
// the order they were posted. The threaded worker has a thread of its own;
// where there are no threads (BetweenFrames::ThreadsAvailable) the pumped one
// runs its jobs between frames. Callers use only this interface,
// so the same job runs either way.
#include <functional>
#include <memory>

namespace engine {

class Worker {
 public:
  virtual ~Worker() = default;
  // Any thread. Jobs must not throw.
  virtual void Post(std::function<void()> job) = 0;
  // Blocks until every job posted before the call has run (the pumped worker
  // runs them now, on the caller's thread).
  virtual void WaitIdle() = 0;
  // Between frames: the pumped worker runs what is queued; the threaded one
  // has nothing to do.
  virtual void RunPending() {}
  virtual bool threaded() const = 0;

  // The threaded worker, or the pumped one where there are no threads.
  static std::unique_ptr<Worker> Create();
  static std::unique_ptr<Worker> CreatePumped();
};

}  // namespace engine
