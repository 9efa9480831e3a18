/*
 * Posts a copy of both strings to the main thread and looks the receiver up at delivery, so a
 * message sent before SetReceiver can still reach the new receiver.
 */
#include "sdk/host/HostMessages.h"

#include "engine/core/MainThread.h"

#include <memory>
#include <mutex>

namespace sdk {
namespace {

std::mutex receiverMutex;
std::shared_ptr<const HostMessages::Receiver> receiver;

}  // namespace

void HostMessages::SetReceiver(Receiver r) {
  std::lock_guard<std::mutex> lock(receiverMutex);
  receiver = r ? std::make_shared<const Receiver>(std::move(r)) : nullptr;
}

void HostMessages::Send(const std::string& method, const std::string& message) {
  engine::MainThread::Post([method, message] {
    std::shared_ptr<const Receiver> r;
    {
      std::lock_guard<std::mutex> lock(receiverMutex);
      // Copied out so that the call runs unlocked: a receiver may itself call SetReceiver without
      // deadlock.
      r = receiver;
    }
    if (r) (*r)(method, message);
  });
}

}  // namespace sdk
