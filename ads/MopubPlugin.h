#pragma once
// The host plugin's notifications, each carrying the MoPub ad unit id. The
// host reports by method name (sdk::HostMessages, on the main thread);
// Listen() routes those messages to the five events. Nothing in the game
// listens yet.
#include "engine/core/Component.h"
#include "engine/core/Event.h"

#include <string>

class MopubPlugin : public engine::Component {
 public:
  static inline engine::Event<std::string> OnNativeSplashLoadedEvent;
  static inline engine::Event<std::string> OnNativeSplashFailedEvent;
  static inline engine::Event<std::string> OnNativeSplashImpressionEvent;
  static inline engine::Event<std::string> OnNativeSplashClickedEvent;
  static inline engine::Event<std::string> OnNativeSplashClosedEvent;

  // Makes this bridge the receiver of the host's messages.
  static void Listen();
  // One host message: the event named after `method` is raised with `message`;
  // an unknown method is logged once and dropped. Returns whether it was known.
  static bool Receive(const std::string& method, const std::string& message);
};
