#pragma once
// The local ad network's timing: its jobs (load answers, video ends, banner
// refreshes, callbacks) wait in order of their due time by the network's
// clock and run once it has come, on a worker thread of the network's own,
// as the real SDKs raise their callbacks, or without threads between frames.
//
// One lock guards the whole network: this one, since its worker waits on it.
// The network's other parts take it for their own state (mutex()); a method
// named ...Locked expects it held.
#include "sdk/ads/local/AdSlot.h"
#include "sdk/ads/local/NetworkClock.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

namespace sdk {

// Where the network's jobs run. Either way a job runs only when its time has
// come by the network's clock, and what it raises reaches the game through
// engine::MainThread::Post.
enum class AdWorker {
  Thread,         // a worker thread of its own, as the real SDKs do
  BetweenFrames,  // no threads (the web): on the main thread at a frame's start, never inside an update
};

class AdScheduler {
 public:
  AdScheduler();
  // Stop() if nobody did.
  ~AdScheduler();
  AdScheduler(const AdScheduler&) = delete;
  AdScheduler& operator=(const AdScheduler&) = delete;

  std::mutex& mutex() const { return mutex_; }

  // Nothing may be in flight; the web build starts BetweenFrames, tests switch.
  void SetWorker(AdWorker worker);
  AdWorker worker() const;
  // True on the worker thread, or inside a job run between frames.
  bool IsWorkerThread() const;

  void SetClock(AdClock clock);
  // Drops what is pending and starts the clock again from 0.
  void StartClock(AdClock clock);
  AdClock clock() const;
  double Now() const;
  double NowLocked() const;
  // Manual and engine clocks: moves time on, running the jobs due up to then
  // in time order; returns when all have run.
  void AdvanceTime(double seconds);
  // Wall clock without a worker thread: the jobs due by now, at a frame's start.
  void RunDueJobs();

  // Runs `task` after `delay` seconds of network time.
  void Post(double delay, std::function<void()> task);
  void ScheduleLocked(double delay, std::function<void()> task);
  // Raises `callback` on the slot's ad after `delay`, if the ad is still there then.
  void ScheduleCallbackLocked(double delay, const std::shared_ptr<detail::AdSlot>& slot, detail::AdCallback callback);
  // Jobs waiting to run (tests).
  size_t PendingJobs() const;

  // Drops every pending job and waits for one that is running (unless it is
  // this thread's), then drops what that one scheduled.
  void DropPendingLocked(std::unique_lock<std::mutex>& lock);
  void RestartClockLocked(AdClock clock) { clock_.Restart(clock); }
  // Lets the worker see what changed under the lock.
  void Wake() { workCv_.notify_all(); }
  // For good: drops what is pending and ends the worker thread.
  void Stop();

 private:
  void StartWorkerLocked();
  void WorkerLoop();
  // Runs the first queued job on this thread (no worker thread).
  void RunJobHereLocked(std::unique_lock<std::mutex>& lock);

  mutable std::mutex mutex_;
  std::condition_variable workCv_;                                      // wakes the worker
  std::condition_variable idleCv_;                                      // the worker finished a job
  std::map<std::pair<double, uint64_t>, std::function<void()>> queue_;  // by due time, then order
  uint64_t nextSeq_ = 0;
  size_t inFlight_ = 0;
  bool stop_ = false;
  bool releasing_ = false;  // manual clocks: the worker may run what is due

  NetworkClock clock_;
  AdWorker workerKind_ = AdWorker::Thread;
  std::thread worker_;
};

}  // namespace sdk
