#pragma once
// Hands work from any thread to the main thread. Posted tasks run at the
// start of the next frame, in the order they were posted.
#include <functional>

namespace engine {

class MainThread {
 public:
  static void Post(std::function<void()> task);
  static bool IsMainThread();
  // Called by the engine: marks the calling thread as the main thread.
  static void BindToCurrentThread();
  // Runs the tasks posted before this call; tasks they post wait a frame.
  static void RunPending();
  static void Clear();
};

}  // namespace engine
