/*
 * Keeps one process-wide table of constructors, static getters and services, filled with the
 * desktop defaults on first use. The public calls pass through Ready, except RestoreDefaults and
 * ReportOnce, which take the bare registry. One mutex guards the table and is not recursive, so
 * constructors and getters are copied out under the lock and called after it is released. Once
 * Ready has run on the main thread, each engine reset calls RestoreDefaults.
 */
#include "sdk/host/HostRegistry.h"

#include "sdk/host/NativeSplashPlugin.h"
#include "sdk/host/Vibrator.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"

#include <map>
#include <mutex>
#include <set>

namespace sdk {
namespace {

struct Registry {
  std::mutex mutex;
  std::map<std::string, HostRegistry::Constructor> classes;
  // Keyed by class name and field name together.
  std::map<std::pair<std::string, std::string>, std::function<std::shared_ptr<HostInstance>()>> statics;
  std::map<std::string, std::shared_ptr<HostInstance>> services;
  std::set<std::string> reported;
  bool defaults = false;
  bool hooked = false;
};

// A function-local static is built once, on first use, even when several threads arrive together.
Registry& GetRegistry() {
  static Registry registry;
  return registry;
}

// What getSystemService hands out: stands for the service by name, so a
// handle taken once reaches whichever implementation is installed now.
class ServiceHandle : public HostInstance {
 public:
  // The class name is the one the service had when the handle was made; it does not follow a later
  // replacement, although calls do.
  ServiceHandle(std::string name, std::string className) : HostInstance(std::move(className)), name_(std::move(name)) {}
  std::optional<HostResult> Invoke(const std::string& method, const std::vector<HostValue>& args) override {
    // Looked up on every call, which is what lets an old handle reach a new service. The shared
    // pointer keeps that service alive through the call even if it is replaced meanwhile.
    auto service = HostRegistry::SystemService(name_);
    if (!service) return std::nullopt;
    return service->Invoke(method, args);
  }

 private:
  std::string name_;
};

class Activity : public HostInstance {
 public:
  Activity() : HostInstance(HostRegistry::kActivityClass) {}
  std::optional<HostResult> Invoke(const std::string& method, const std::vector<HostValue>& args) override {
    if (method == "getSystemService" && args.size() == 1 && std::holds_alternative<std::string>(args[0])) {
      const std::string& name = std::get<std::string>(args[0]);
      auto service = HostRegistry::SystemService(name);
      // A filled result holding a null pointer makes HostObject return a null object quietly;
      // std::nullopt would be reported as a missing method.
      if (!service) return HostResult(std::shared_ptr<HostInstance>());  // the host answers null
      return HostResult(std::shared_ptr<HostInstance>(std::make_shared<ServiceHandle>(name, service->className())));
    }
    return std::nullopt;
  }
};

// The caller must hold r.mutex. Entries under the default names are overwritten, while classes and
// statics under other names are left as they are.
void InstallDefaultsLocked(Registry& r) {
  r.defaults = true;
  // Static, so every read of the activity field gives the same object, also after a reset.
  static const auto activity = std::make_shared<Activity>();
  r.statics[{HostRegistry::kActivityClass, HostRegistry::kActivityField}] = [] { return activity; };
  r.classes[NativeSplashPlugin::kClassName] = [](const std::vector<HostValue>& args) -> std::shared_ptr<HostInstance> {
    // A null return tells Create that no constructor fits these arguments.
    if (args.size() != 1 || !std::holds_alternative<std::string>(args[0])) return nullptr;
    return std::make_shared<NativeSplashPlugin>(std::get<std::string>(args[0]));
  };
  r.services["vibrator"] = std::make_shared<DesktopVibrator>(false);
}

Registry& Ready() {
  Registry& r = GetRegistry();
  bool hook = false;
  {
    std::lock_guard<std::mutex> lock(r.mutex);
    if (!r.defaults) InstallDefaultsLocked(r);
    // A first use on another thread installs the defaults but leaves the hook to the first later
    // call on the main thread.
    if (!r.hooked && engine::MainThread::IsMainThread()) {
      r.hooked = true;
      hook = true;
    }
  }
  // Added after the lock is released, so the engine is not entered with the registry mutex held.
  // The hooked flag, set under the lock, keeps a second call from adding it again.
  if (hook) engine::Engine::Instance().resetting.Add([] { HostRegistry::RestoreDefaults(); });
  return r;
}

}  // namespace

void HostRegistry::RegisterClass(const std::string& className, Constructor construct) {
  Registry& r = Ready();
  std::lock_guard<std::mutex> lock(r.mutex);
  r.classes[className] = std::move(construct);
}

void HostRegistry::RegisterStatic(const std::string& className, const std::string& field,
                                  std::function<std::shared_ptr<HostInstance>()> get) {
  Registry& r = Ready();
  std::lock_guard<std::mutex> lock(r.mutex);
  r.statics[{className, field}] = std::move(get);
}

void HostRegistry::SetSystemService(const std::string& name, std::shared_ptr<HostInstance> service) {
  Registry& r = Ready();
  std::lock_guard<std::mutex> lock(r.mutex);
  if (service) {
    r.services[name] = std::move(service);
  } else {
    r.services.erase(name);
  }
}

std::shared_ptr<HostInstance> HostRegistry::SystemService(const std::string& name) {
  Registry& r = Ready();
  std::lock_guard<std::mutex> lock(r.mutex);
  auto it = r.services.find(name);
  return it == r.services.end() ? nullptr : it->second;
}

void HostRegistry::RestoreDefaults() {
  // GetRegistry rather than Ready: the defaults are installed below in any case, and no hook is
  // added from inside a reset.
  Registry& r = GetRegistry();
  std::lock_guard<std::mutex> lock(r.mutex);
  r.services.clear();
  r.reported.clear();  // a fresh start reports its faults afresh
  InstallDefaultsLocked(r);
}

std::shared_ptr<HostInstance> HostRegistry::Create(const std::string& className, const std::vector<HostValue>& args) {
  Registry& r = Ready();
  Constructor construct;
  {
    std::lock_guard<std::mutex> lock(r.mutex);
    auto it = r.classes.find(className);
    if (it != r.classes.end()) construct = it->second;
  }
  if (!construct) {
    ReportOnce("no host class " + className);
    return nullptr;
  }
  auto instance = construct(args);  // outside the lock: constructors may use the registry
  // The empty method name leaves just the argument types, as in "has no constructor (int)".
  if (!instance) ReportOnce("host class " + className + " has no constructor " + HostSignature("", args));
  return instance;
}

std::shared_ptr<HostInstance> HostRegistry::Static(const std::string& className, const std::string& field) {
  Registry& r = Ready();
  std::function<std::shared_ptr<HostInstance>()> get;
  {
    std::lock_guard<std::mutex> lock(r.mutex);
    auto it = r.statics.find({className, field});
    if (it != r.statics.end()) get = it->second;
  }
  if (!get) {
    ReportOnce("host class " + className + " has no static " + field);
    return nullptr;
  }
  // Called unlocked, so a getter may use the registry too. A null from it is passed on without a
  // report.
  return get();
}

// Takes the mutex itself, so it must not be called with the registry lock held.
void HostRegistry::ReportOnce(const std::string& text) {
  Registry& r = GetRegistry();
  {
    std::lock_guard<std::mutex> lock(r.mutex);
    // insert gives false for a text already in the set, which ends the repeat before it reaches
    // the log.
    if (!r.reported.insert(text).second) return;
  }
  engine::Log::Error("{}", text);
}

}  // namespace sdk
