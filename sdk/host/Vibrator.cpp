/*
 * Answers the host's vibrator calls by method name in three ways: a desktop that at most logs, a
 * browser page, and a recorder for tests. Each Invoke matches the name and the arguments together.
 * It returns nullopt when nothing fits, which is distinct from NoResult, the answer to a call that
 * matched but has no value. The two Use functions register their vibrator under the same service
 * name.
 */
#include "sdk/host/Vibrator.h"

#include "sdk/host/HostRegistry.h"

#include "engine/core/Log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace sdk {
namespace {

// The variant must hold exactly an int64_t: a 64-bit 50 matches, a 32-bit 50 or a second argument
// does not. Callers need this check before std::get<int64_t>, which throws on another alternative.
bool IsVibrate(const std::string& method, const std::vector<HostValue>& args) {
  return method == "vibrate" && args.size() == 1 && std::holds_alternative<int64_t>(args[0]);
}

#ifdef __EMSCRIPTEN__
// clang-format off
EM_JS(int, mr_page_can_vibrate, (), { return typeof navigator.vibrate === "function" ? 1 : 0; });
// clang-format on
// Browsers refuse a pulse before the player's first tap (it returns false): nothing to do about it.
// clang-format off
EM_JS(void, mr_page_vibrate, (double ms), { navigator.vibrate(ms); });
// clang-format on
#endif

}  // namespace

DesktopVibrator::DesktopVibrator(bool present) : HostInstance(kVibratorClass), present_(present) {}

std::optional<HostResult> DesktopVibrator::Invoke(const std::string& method, const std::vector<HostValue>& args) {
  if (method == "hasVibrator" && args.empty()) return HostResult(present_);
  if (IsVibrate(method, args)) {
    // Without a vibrator the call still matches and gets NoResult; just the log line is left out.
    if (present_) engine::Log::Info("vibrate {} ms", std::get<int64_t>(args[0]));
    return NoResult();
  }
  if (method == "cancel" && args.empty()) return NoResult();
  return std::nullopt;
}

void UseLoggingVibrator(bool on) { HostRegistry::SetSystemService("vibrator", std::make_shared<DesktopVibrator>(on)); }

BrowserVibrator::BrowserVibrator(Page page) : HostInstance(kVibratorClass), page_(std::move(page)) {}

std::optional<HostResult> BrowserVibrator::Invoke(const std::string& method, const std::vector<HostValue>& args) {
  if (method == "hasVibrator" && args.empty()) return HostResult(page_.canVibrate());
  const bool stop = method == "cancel" && args.empty();
  if (!stop && !IsVibrate(method, args)) return std::nullopt;
  // canVibrate is asked on each call because mr_page_vibrate uses navigator.vibrate unchecked,
  // which would throw in a page without it. A cancel goes out as a pulse of 0 ms, and args[0] is
  // read only once IsVibrate has held.
  if (page_.canVibrate()) page_.vibrate(stop ? 0 : std::get<int64_t>(args[0]));
  return NoResult();
}

BrowserVibrator::Page BrowserVibrator::ThisPage() {
#ifdef __EMSCRIPTEN__
  // JavaScript numbers are doubles, so the duration is converted here; whole milliseconds stay
  // exact up to 2^53.
  return {[] { return mr_page_can_vibrate() != 0; }, [](int64_t ms) { mr_page_vibrate(static_cast<double>(ms)); }};
#else
  return {[] { return false; }, [](int64_t) {}};
#endif
}

void UseBrowserVibrator() {
  HostRegistry::SetSystemService("vibrator", std::make_shared<BrowserVibrator>(BrowserVibrator::ThisPage()));
}

RecordingVibrator::RecordingVibrator(bool hasVibrator) : HostInstance(kVibratorClass), hasVibrator_(hasVibrator) {}

std::optional<HostResult> RecordingVibrator::Invoke(const std::string& method, const std::vector<HostValue>& args) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (method == "hasVibrator" && args.empty()) {
    calls_.push_back({method, args});
    return HostResult(hasVibrator_);
  }
  if (IsVibrate(method, args) || (method == "cancel" && args.empty())) {
    calls_.push_back({method, args});
    return NoResult();
  }
  // A call that matches no method is not stored, so calls_ holds matched calls only.
  return std::nullopt;
}

void RecordingVibrator::SetHasVibrator(bool has) {
  std::lock_guard<std::mutex> lock(mutex_);
  hasVibrator_ = has;
}

std::vector<RecordingVibrator::Call> RecordingVibrator::calls() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return calls_;
}

std::vector<int64_t> RecordingVibrator::pulses() const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<int64_t> out;
  for (const Call& c : calls_) {
    // Invoke stores a vibrate call only after IsVibrate has held, so args[0] exists and is an
    // int64_t. A cancel has no arguments and is passed over.
    if (c.method == "vibrate") out.push_back(std::get<int64_t>(c.args[0]));
  }
  return out;
}

}  // namespace sdk
