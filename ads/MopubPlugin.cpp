/*
 * Passes host messages on to static events: Listen installs Receive as the host's receiver, and
 * Receive picks the event by method name and invokes it with the message. Both call HookReset
 * first, so the clearing is in place before any message is handled.
 */
#include "ads/MopubPlugin.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "sdk/host/HostMessages.h"

#include <set>

using namespace engine;

namespace {

std::set<std::string>& ReportedMethods() {
  static std::set<std::string> reported;
  return reported;
}

// The events are static: listeners and reports go with the engine's resets.
void HookReset() {
  // Keeps the clearing to one listener on `resetting`, however often Listen and Receive run.
  static bool hooked = false;
  if (hooked) return;
  hooked = true;
  Engine::Instance().resetting.Add([] {
    MopubPlugin::OnNativeSplashLoadedEvent.Clear();
    MopubPlugin::OnNativeSplashFailedEvent.Clear();
    MopubPlugin::OnNativeSplashImpressionEvent.Clear();
    MopubPlugin::OnNativeSplashClickedEvent.Clear();
    MopubPlugin::OnNativeSplashClosedEvent.Clear();
    ReportedMethods().clear();
  });
}

}  // namespace

void MopubPlugin::Listen() {
  HookReset();
  sdk::HostMessages::SetReceiver(
      [](const std::string& method, const std::string& message) { Receive(method, message); });
}

bool MopubPlugin::Receive(const std::string& method, const std::string& message) {
  HookReset();
  Event<std::string>* event = nullptr;
  if (method == "OnNativeSplashLoaded") event = &OnNativeSplashLoadedEvent;
  else if (method == "OnNativeSplashFailed") event = &OnNativeSplashFailedEvent;
  else if (method == "OnNativeSplashImpression") event = &OnNativeSplashImpressionEvent;
  else if (method == "OnNativeSplashClicked") event = &OnNativeSplashClickedEvent;
  else if (method == "OnNativeSplashClosed") event = &OnNativeSplashClosedEvent;
  if (event == nullptr) {
    // insert(...).second is true only for a name not yet in the set, so a repeated unknown method
    // stays quiet until a reset empties the set.
    if (ReportedMethods().insert(method).second) Log::Warn("MopubPlugin: no event for host message '{}'", method);
    return false;
  }
  event->Invoke(message);
  return true;
}
