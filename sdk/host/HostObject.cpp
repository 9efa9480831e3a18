/*
 * Turns calls by name into registry lookups and virtual calls on the held instance, and words the
 * log line when one fails. The header's Call template goes through Invoke and then picks the
 * wanted type out of the result. ReportWrongResult serves it when the type does not match.
 */
#include "sdk/host/HostObject.h"

#include "sdk/host/HostRegistry.h"

namespace sdk {
namespace {

// The cases follow the order of the alternatives in HostValue, so a change there must be made here
// too.
const char* TypeName(const HostValue& v) {
  switch (v.index()) {
    case 0: return "int";
    case 1: return "int64";
    case 2: return "bool";
    case 3: return "float";
    default: return "string";
  }
}

}  // namespace

std::string HostSignature(const std::string& method, const std::vector<HostValue>& args) {
  std::string s = method + "(";
  for (size_t i = 0; i < args.size(); ++i) {
    if (i > 0) s += ", ";
    s += TypeName(args[i]);
  }
  return s + ")";
}

std::shared_ptr<HostInstance> HostObject::Construct(const std::string& className, std::vector<HostValue> args) {
  return HostRegistry::Create(className, args);
}

std::optional<HostResult> HostObject::Invoke(const std::string& method, const std::vector<HostValue>& args) const {
  if (!instance_) {
    HostRegistry::ReportOnce("host call " + HostSignature(method, args) + " on a null object");
    return std::nullopt;
  }
  std::optional<HostResult> result = instance_->Invoke(method, args);
  // An empty optional means no such method; a void method returns a filled one holding monostate,
  // so it is not reported.
  if (!result)
    HostRegistry::ReportOnce("host class " + instance_->className() + " has no method " + HostSignature(method, args));
  return result;
}

void HostObject::ReportWrongResult(const std::string& method, const char* wanted) const {
  HostRegistry::ReportOnce("host method " + className() + "." + method + " does not return " + wanted);
}

HostObject HostObject::GetStatic(const std::string& className, const std::string& field) {
  return HostObject(HostRegistry::Static(className, field));
}

HostObject HostObject::CurrentActivity() {
  return GetStatic(HostRegistry::kActivityClass, HostRegistry::kActivityField);
}

}  // namespace sdk
