/*
 * Keeps jobs in a map sorted by due time and runs them with the lock released, on a worker thread
 * or on the thread that calls AdvanceTime or RunDueJobs. On wall time the worker sleeps until the
 * first job is due; on the other clocks it waits for AdvanceTime to release it. workCv_ tells the
 * worker that queue or clock changed, idleCv_ tells waiting callers that a job ended, and
 * inFlight_ counts a job that has left the queue but is still running.
 */
#include "sdk/ads/local/AdScheduler.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace sdk {

// Set while a job runs on a thread that is not the network's own.
static thread_local bool tRunningJob = false;

AdScheduler::AdScheduler() {
  std::lock_guard<std::mutex> lock(mutex_);
#ifdef __EMSCRIPTEN__
  workerKind_ = AdWorker::BetweenFrames;  // a page without cross-origin isolation has no threads
#else
  StartWorkerLocked();
#endif
}

AdScheduler::~AdScheduler() { Stop(); }

void AdScheduler::Stop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
    queue_.clear();
  }
  workCv_.notify_all();
  // Joined with the lock released, because the worker needs the lock to leave its loop.
  if (worker_.joinable()) worker_.join();
}

void AdScheduler::StartWorkerLocked() {
  // The worker takes the lock first, so it sees worker_ assigned.
  workerKind_ = AdWorker::Thread;
  stop_ = false;
  worker_ = std::thread([this] { WorkerLoop(); });
}

void AdScheduler::SetWorker(AdWorker kind) {
  // A job that waited here for inFlight_ to reach 0 would wait for itself.
  if (IsWorkerThread()) {
    engine::Log::Error("LocalAdNetwork::SetWorker called from an ad callback; ignored");
    return;
  }
  std::unique_lock<std::mutex> lock(mutex_);
  if (kind == workerKind_) return;
  idleCv_.wait(lock, [this] { return inFlight_ == 0; });
  if (kind == AdWorker::Thread) {
    StartWorkerLocked();
    return;
  }
  // Ends only the thread: queued jobs stay and run between frames from now on. stop_ is cleared
  // after the join, so the worker cannot miss it.
  stop_ = true;
  lock.unlock();
  workCv_.notify_all();
  if (worker_.joinable()) worker_.join();
  lock.lock();
  stop_ = false;
  workerKind_ = AdWorker::BetweenFrames;
}

AdWorker AdScheduler::worker() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return workerKind_;
}

bool AdScheduler::IsWorkerThread() const {
  return tRunningJob || (worker_.joinable() && std::this_thread::get_id() == worker_.get_id());
}

// ---- the clock ----

void AdScheduler::SetClock(AdClock clock) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (clock == clock_.kind()) return;
    clock_.SwitchTo(clock);
  }
  // The worker may be asleep for a span measured on the old clock, so it has to look again.
  workCv_.notify_all();
}

void AdScheduler::StartClock(AdClock clock) {
  {
    std::unique_lock<std::mutex> lock(mutex_);
    DropPendingLocked(lock);
    clock_.Restart(clock);
  }
  workCv_.notify_all();
}

AdClock AdScheduler::clock() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return clock_.kind();
}

double AdScheduler::NowLocked() const { return clock_.Now(); }

double AdScheduler::Now() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return clock_.Now();
}

void AdScheduler::AdvanceTime(double seconds) {
  if (IsWorkerThread()) {
    engine::Log::Error("LocalAdNetwork::AdvanceTime called from an ad callback; ignored");
    return;
  }
  std::unique_lock<std::mutex> lock(mutex_);
  if (clock_.kind() == AdClock::Wall) return;  // wall time moves by itself
  // A negative or non-finite step counts as 0, which still runs the jobs due at the present time.
  const double target = clock_.Now() + (std::isfinite(seconds) ? std::max(seconds, 0.0) : 0.0);
  // Step from one due time to the next so that callbacks raised on the way
  // see the clock at their own time, and what they schedule is served in turn.
  while (!queue_.empty() && queue_.begin()->first.first <= target) {
    // With jobs due at 1.0 and 2.5, advancing from 0 by 3 stops at 1.0, 2.5 and then 3. If the
    // first job posts another with delay 0.5, that one is due at 1.5 and runs before 2.5.
    clock_.MoveOnTo(queue_.begin()->first.first);
    if (workerKind_ == AdWorker::BetweenFrames) {
      RunJobHereLocked(lock);
      continue;
    }
    releasing_ = true;
    workCv_.notify_all();
    // Waits for an idle worker and nothing more due at this time, so a job posted with delay 0 by
    // another job is also served before the clock moves.
    idleCv_.wait(lock, [this] {
      return stop_ || (inFlight_ == 0 && (queue_.empty() || queue_.begin()->first.first > clock_.Now()));
    });
    if (stop_) break;
  }
  // From here the worker holds back again: a job posted with delay 0 waits for the next
  // AdvanceTime.
  releasing_ = false;
  clock_.MoveOnTo(target);
}

// ---- the jobs ----

void AdScheduler::ScheduleLocked(double delay, std::function<void()> task) {
  double due = clock_.Now() + (std::isfinite(delay) ? std::max(delay, 0.0) : 0.0);
  // The sequence number keeps keys unique and runs jobs with the same due time in the order they
  // were posted.
  queue_.emplace(std::make_pair(due, nextSeq_++), std::move(task));
  workCv_.notify_all();
}

void AdScheduler::Post(double delay, std::function<void()> task) {
  std::lock_guard<std::mutex> lock(mutex_);
  ScheduleLocked(delay, std::move(task));
}

void AdScheduler::ScheduleCallbackLocked(double delay, const std::shared_ptr<detail::AdSlot>& slot,
                                         detail::AdCallback cb) {
  // The queued job must not keep the slot alive; if the slot is gone when the job runs, Deliver
  // gets null and does nothing.
  std::weak_ptr<detail::AdSlot> weak = slot;
  ScheduleLocked(delay, [weak, cb = std::move(cb)] { detail::Deliver(weak.lock(), cb); });
}

size_t AdScheduler::PendingJobs() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return queue_.size();
}

void AdScheduler::DropPendingLocked(std::unique_lock<std::mutex>& lock) {
  queue_.clear();
  // On the worker this wait would never end, since the calling job is itself counted in inFlight_.
  if (!IsWorkerThread()) idleCv_.wait(lock, [this] { return inFlight_ == 0; });
  queue_.clear();  // whatever the last job scheduled
  releasing_ = false;
}

void AdScheduler::WorkerLoop() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (!stop_) {
    if (queue_.empty()) {
      workCv_.wait(lock);
      continue;
    }
    const double due = queue_.begin()->first.first;
    if (clock_.kind() == AdClock::Wall) {
      double now = clock_.Now();
      if (due > now) {
        // The wait ends early when an earlier job or another clock arrives, so the loop starts
        // over and reads the queue afresh.
        workCv_.wait_for(lock, std::chrono::duration<double>(due - now));
        continue;
      }
    } else if (!releasing_ || due > clock_.Now()) {
      workCv_.wait(lock);
      continue;
    }
    // Taken out and counted under one lock, so no waiter can see the job neither queued nor
    // running.
    auto node = queue_.extract(queue_.begin());
    ++inFlight_;
    // Jobs take this lock themselves and it is not recursive, so they must run without it.
    lock.unlock();
    node.mapped()();
    node = {};  // drop what the job held before taking the lock again
    lock.lock();
    --inFlight_;
    idleCv_.notify_all();
  }
}

// The queue must not be empty. tRunningJob makes IsWorkerThread true during the job, so a nested
// AdvanceTime or SetWorker is refused as it is on the worker.
void AdScheduler::RunJobHereLocked(std::unique_lock<std::mutex>& lock) {
  auto node = queue_.extract(queue_.begin());
  ++inFlight_;
  lock.unlock();
  tRunningJob = true;
  node.mapped()();
  node = {};
  tRunningJob = false;
  lock.lock();
  --inFlight_;
  idleCv_.notify_all();
}

void AdScheduler::RunDueJobs() {
  std::unique_lock<std::mutex> lock(mutex_);
  // On the other clocks AdvanceTime runs the jobs, so this call leaves them alone.
  if (workerKind_ != AdWorker::BetweenFrames || clock_.kind() != AdClock::Wall) return;
  while (!queue_.empty() && queue_.begin()->first.first <= clock_.Now()) RunJobHereLocked(lock);
}

}  // namespace sdk
