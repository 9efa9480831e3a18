#pragma once
// The host classes the bridge knows, their static objects, and the system
// services the activity hands out. The desktop defaults: the activity
// (org.libsdl.app.SDLActivity.mSingleton), a vibrator service that reports no
// vibrator, and the native-splash plugin.
#include "sdk/host/HostObject.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace sdk {

class HostRegistry {
 public:
  using Constructor = std::function<std::shared_ptr<HostInstance>(const std::vector<HostValue>& args)>;

  static constexpr const char* kActivityClass = "org.libsdl.app.SDLActivity";
  static constexpr const char* kActivityField = "mSingleton";

  static void RegisterClass(const std::string& className, Constructor construct);
  static void RegisterStatic(const std::string& className, const std::string& field,
                             std::function<std::shared_ptr<HostInstance>()> get);

  // Installs what getSystemService(name) reaches; null removes it. A service
  // handle the game already holds reaches the new one: the handle stands for
  // the service, as on the host.
  static void SetSystemService(const std::string& name, std::shared_ptr<HostInstance> service);
  static std::shared_ptr<HostInstance> SystemService(const std::string& name);

  // The desktop classes and services again (runs on every engine reset).
  static void RestoreDefaults();

  // ---- used by HostObject ----
  static std::shared_ptr<HostInstance> Create(const std::string& className, const std::vector<HostValue>& args);
  static std::shared_ptr<HostInstance> Static(const std::string& className, const std::string& field);
  // Logs a problem once per distinct text (until the next reset).
  static void ReportOnce(const std::string& text);
};

}  // namespace sdk
