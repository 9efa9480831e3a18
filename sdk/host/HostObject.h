#pragma once
// A small bridge to objects on the host side (a phone's Java world): create
// one by class name, call its methods by name with plain arguments, read a
// class's static objects. On the desktop the host classes are the stand-ins
// registered in HostRegistry. A missing class or method, or a result of the
// wrong kind, logs one line and gives the default value; it never throws.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

namespace sdk {

using HostValue = std::variant<int, int64_t, bool, float, std::string>;

class HostInstance;
using HostResult = std::variant<std::monostate, bool, int, int64_t, float, std::string, std::shared_ptr<HostInstance>>;
// A call that returns nothing. Built in place: GCC's sanitized builds misread
// an empty variant moved into the optional as maybe uninitialized.
inline std::optional<HostResult> NoResult() { return std::make_optional<HostResult>(); }

// What a host class creates; its methods run on the caller's thread.
class HostInstance {
 public:
  explicit HostInstance(std::string className) : className_(std::move(className)) {}
  virtual ~HostInstance() = default;
  const std::string& className() const { return className_; }

  // std::nullopt when the class has no such method for these arguments.
  virtual std::optional<HostResult> Invoke(const std::string& method, const std::vector<HostValue>& args) = 0;

 private:
  std::string className_;
};

// The type names a signature is logged with: vibrate(int64).
std::string HostSignature(const std::string& method, const std::vector<HostValue>& args);

class HostObject {
 public:
  HostObject() = default;
  explicit HostObject(std::shared_ptr<HostInstance> instance) : instance_(std::move(instance)) {}
  // A new object of a registered host class; null (and a log line) if unknown.
  template <class... A>
  explicit HostObject(const std::string& className, A&&... args)
      : instance_(Construct(className, std::vector<HostValue>{HostValue(std::forward<A>(args))...})) {}

  bool IsNull() const { return instance_ == nullptr; }
  std::string className() const { return instance_ ? instance_->className() : std::string(); }
  const std::shared_ptr<HostInstance>& instance() const { return instance_; }

  // R is void, bool, int, int64_t, float, std::string or HostObject.
  template <class R = void, class... A>
  R Call(const std::string& method, A&&... args) const {
    std::optional<HostResult> result = Invoke(method, std::vector<HostValue>{HostValue(std::forward<A>(args))...});
    if constexpr (std::is_void_v<R>) {
      return;
    } else if constexpr (std::is_same_v<R, HostObject>) {
      if (result) {
        if (auto* p = std::get_if<std::shared_ptr<HostInstance>>(&*result)) return HostObject(*p);
        if (!std::holds_alternative<std::monostate>(*result)) ReportWrongResult(method, "an object");
      }
      return HostObject();
    } else {
      if (result) {
        if (auto* p = std::get_if<R>(&*result)) return *p;
        ReportWrongResult(method, ResultName<R>());
      }
      return R{};
    }
  }

  static HostObject GetStatic(const std::string& className, const std::string& field);
  // The running activity, and its system services by name ("vibrator").
  static HostObject CurrentActivity();
  HostObject GetSystemService(const std::string& name) const { return Call<HostObject>("getSystemService", name); }

 private:
  static std::shared_ptr<HostInstance> Construct(const std::string& className, std::vector<HostValue> args);
  std::optional<HostResult> Invoke(const std::string& method, const std::vector<HostValue>& args) const;
  void ReportWrongResult(const std::string& method, const char* wanted) const;

  template <class R>
  static const char* ResultName() {
    if constexpr (std::is_same_v<R, bool>) return "a bool";
    else if constexpr (std::is_same_v<R, int>) return "an int";
    else if constexpr (std::is_same_v<R, int64_t>) return "an int64";
    else if constexpr (std::is_same_v<R, float>) return "a float";
    else if constexpr (std::is_same_v<R, std::string>) return "a string";
    else
      static_assert(std::is_same_v<R, bool>, "host calls return void, bool, int, int64_t, float, string or HostObject");
  }

  std::shared_ptr<HostInstance> instance_;
};

}  // namespace sdk
