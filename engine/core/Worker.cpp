/*
 * Two job queues behind one interface; Create picks one by whether threads are available. Both
 * take jobs from the front of a deque guarded by a mutex and let go of the lock before running
 * one, so a job may itself call Post. One runs them on a thread it owns, the other on whichever
 * thread calls RunPending. Destroying either runs what is still queued first.
 */
#include "engine/core/Worker.h"

#include "engine/core/BetweenFrames.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <utility>

#include <thread>

namespace engine {
namespace {

class PumpedWorker final : public Worker {
 public:
  explicit PumpedWorker(bool betweenFrames = false) {
    if (betweenFrames) pump_ = BetweenFrames::AddPump([this] { RunPending(); });
  }
  void Post(std::function<void()> job) override {
    std::lock_guard<std::mutex> lock(mutex_);
    jobs_.push_back(std::move(job));
  }
  void WaitIdle() override { RunPending(); }
  void RunPending() override {
    for (;;) {
      std::function<void()> job;
      {
        // The lock ends with this block, before job() runs: the mutex is not recursive, so a job
        // that posts would otherwise deadlock.
        std::lock_guard<std::mutex> lock(mutex_);
        if (jobs_.empty()) return;
        job = std::move(jobs_.front());
        jobs_.pop_front();
      }
      job();
    }
  }
  bool threaded() const override { return false; }
  ~PumpedWorker() override {
    // The pump captures this, so it goes before the last drain and before the members are
    // destroyed. 0 means none was added.
    if (pump_ != 0) BetweenFrames::RemovePump(pump_);
    RunPending();
  }

 private:
  int pump_ = 0;
  std::mutex mutex_;
  std::deque<std::function<void()>> jobs_;
};

class ThreadWorker final : public Worker {
 public:
  ThreadWorker() : thread_([this] { Run(); }) {}
  ~ThreadWorker() override {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    thread_.join();  // what was posted still runs: a save is never dropped
  }
  void Post(std::function<void()> job) override {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      jobs_.push_back(std::move(job));
      ++posted_;
    }
    wake_.notify_all();
  }
  void WaitIdle() override {
    std::unique_lock<std::mutex> lock(mutex_);
    // Later posts do not prolong the wait: with 5 posted it returns once done_ reaches 5, even if
    // a sixth is queued. A job must not call this, as it is counted only after it returns.
    const unsigned long long target = posted_;
    idle_.wait(lock, [&] { return done_ >= target; });
  }
  bool threaded() const override { return true; }

 private:
  void Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
      if (jobs_.empty()) return;  // stopping, and nothing left
      std::function<void()> job = std::move(jobs_.front());
      jobs_.pop_front();
      lock.unlock();
      job();
      lock.lock();
      ++done_;
      idle_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::deque<std::function<void()>> jobs_;
  unsigned long long posted_ = 0, done_ = 0;
  bool stop_ = false;
  std::thread thread_;  // last: starts once the rest exists
};

}  // namespace

std::unique_ptr<Worker> Worker::Create() {
  if (BetweenFrames::ThreadsAvailable()) return std::make_unique<ThreadWorker>();
  // No threads (the browser): the shell runs the queued jobs between frames.
  return std::make_unique<PumpedWorker>(/*betweenFrames=*/true);
}

std::unique_ptr<Worker> Worker::CreatePumped() { return std::make_unique<PumpedWorker>(); }

}  // namespace engine
