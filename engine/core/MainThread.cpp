/*
 * Keeps one mutex-guarded task list that any thread fills through Post and the main thread empties
 * through RunPending.
 */
#include "engine/core/MainThread.h"

#include <mutex>
#include <thread>
#include <vector>

namespace engine {
namespace {

struct Queue {
  std::mutex mutex;
  std::vector<std::function<void()>> tasks;
  // The thread that first touches the queue counts as main until BindToCurrentThread is called.
  std::thread::id mainId = std::this_thread::get_id();
};

Queue& GetQueue() {
  static Queue queue;
  return queue;
}

}  // namespace

void MainThread::Post(std::function<void()> task) {
  Queue& q = GetQueue();
  std::lock_guard<std::mutex> lock(q.mutex);
  q.tasks.push_back(std::move(task));
}

bool MainThread::IsMainThread() { return std::this_thread::get_id() == GetQueue().mainId; }

void MainThread::BindToCurrentThread() {
  Queue& q = GetQueue();
  std::lock_guard<std::mutex> lock(q.mutex);
  q.mainId = std::this_thread::get_id();
}

void MainThread::RunPending() {
  Queue& q = GetQueue();
  std::vector<std::function<void()>> now;
  {
    std::lock_guard<std::mutex> lock(q.mutex);
    // Taking the list out lets tasks run without the lock, so a task can call Post without
    // deadlock; its post lands in the next batch.
    now.swap(q.tasks);
  }
  for (auto& task : now) task();
}

void MainThread::Clear() {
  Queue& q = GetQueue();
  std::lock_guard<std::mutex> lock(q.mutex);
  q.tasks.clear();
}

}  // namespace engine
