#pragma once
// How host plugins report back: a message to a method by name with one
// string, delivered on the main thread at the start of the next frame, as a
// host's message to the engine is.
#include <functional>
#include <string>

namespace sdk {

class HostMessages {
 public:
  using Receiver = std::function<void(const std::string& method, const std::string& message)>;

  // One receiver for the game's plugin bridge; an empty one stops delivery.
  static void SetReceiver(Receiver receiver);
  // Any thread.
  static void Send(const std::string& method, const std::string& message);
};

}  // namespace sdk
