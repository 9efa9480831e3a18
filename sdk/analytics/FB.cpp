/*
 * Imitates an app-events SDK whose start takes time. Init queues a completion with a due time; an
 * input-phase hook collects those that are due and posts them to the main thread, where the
 * initialized flag is set and the caller's function runs. ActivateApp and LogAppEvent are refused
 * until then, and accepted calls become Analytics lines. The state is one unlocked static, so it
 * relies on main-thread use.
 */
#include "sdk/analytics/FB.h"

#include "sdk/analytics/Analytics.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Time.h"

#include <spdlog/fmt/fmt.h>

#include <cmath>
#include <vector>

namespace sdk {
namespace {

constexpr double kDefaultInitDelay = 0.3;

// Main thread only, as the SDK's calls are.
struct State {
  bool initialized = false;
  double initDelay = kDefaultInitDelay;
  struct PendingInit {
    // In engine unscaled time, the clock CompleteDueInits compares with.
    double due;
    std::function<void()> onComplete;
  };
  std::vector<PendingInit> pending;
  bool hooked = false;
};

State& GetState() {
  static State state;
  return state;
}

// 0.1f reads 0.1 in the file, not 0.10000000149011612.
double Shortest(float f) { return std::stod(fmt::format("{}", f)); }

// Only float needs rounding to its short form; the other alternatives convert to JSON directly.
nlohmann::json ToJson(const AppEventParameter& v) {
  return std::visit(
      [](const auto& x) -> nlohmann::json {
        if constexpr (std::is_same_v<std::decay_t<decltype(x)>, float>) {
          return Shortest(x);
        } else {
          return x;
        }
      },
      v);
}

void CompleteDueInits() {
  State& s = GetState();
  std::vector<State::PendingInit> due;
  std::erase_if(s.pending, [&](State::PendingInit& p) {
    // The small margin absorbs rounding in summed frame times: an Init at 2.0 with delay 0.3 also
    // completes in a frame at 2.2999999995, not one frame later.
    if (engine::Time::unscaledTime + 1e-9 < p.due) return false;
    due.push_back(std::move(p));
    return true;
  });
  for (auto& p : due) {
    // The host hands its completion to the main thread for the next frame.
    engine::MainThread::Post([cb = std::move(p.onComplete)] {
      // Set before the callback, so that the callback can already log events.
      GetState().initialized = true;
      Analytics::Append("facebook", "InitComplete", "", std::nullopt, nullptr);
      if (cb) cb();
    });
  }
}

// `hooked` survives an engine reset on purpose of the guard: the hook and reset handler are added
// once, while the reset clears the flag, the waiting completions and the delay.
void EnsureHook() {
  State& s = GetState();
  if (s.hooked) return;
  s.hooked = true;
  engine::Engine& e = engine::Engine::Instance();
  // Input runs even while a full-screen ad suspends the game, as the host's timer would.
  e.AddHook(engine::FramePhase::Input, [] { CompleteDueInits(); });
  e.resetting.Add([] {
    State& st = GetState();
    st.initialized = false;
    st.pending.clear();
    st.initDelay = kDefaultInitDelay;
  });
}

}  // namespace

bool FB::IsInitialized() { return GetState().initialized; }

// Off the main thread the call is ignored and its callback never runs. Otherwise each call queues
// its own completion, even when one has already finished.
void FB::Init(std::function<void()> onInitComplete) {
  if (!engine::MainThread::IsMainThread()) {
    engine::Log::Error("FB.Init must be called on the main thread; ignored");
    return;
  }
  EnsureHook();
  State& s = GetState();
  Analytics::Append("facebook", "Init", "", std::nullopt, nullptr);
  // The due time is fixed here, so a later SetInitDelay does not move it.
  s.pending.push_back({engine::Time::unscaledTime + s.initDelay, std::move(onInitComplete)});
}

void FB::ActivateApp() {
  if (!IsInitialized()) {
    engine::Log::Warn("FB.ActivateApp before FB.Init completed; ignored");
    return;
  }
  Analytics::Append("facebook", "ActivateApp", "", std::nullopt, nullptr);
}

void FB::LogAppEvent(const std::string& logEvent, std::optional<float> valueToSum,
                     const std::optional<std::map<std::string, AppEventParameter>>& parameters) {
  if (!IsInitialized()) {
    engine::Log::Warn("FB.LogAppEvent '{}' before FB.Init completed; dropped", logEvent);
    return;
  }
  // No parameters gives null, while an empty map gives {}.
  nlohmann::json params = nullptr;
  if (parameters) {
    params = nlohmann::json::object();
    for (const auto& [key, value] : *parameters) params[key] = ToJson(value);
  }
  std::optional<double> value;
  // A NaN or infinite value is left out, but the event itself is still recorded.
  if (valueToSum && std::isfinite(*valueToSum)) value = Shortest(*valueToSum);
  Analytics::Append("facebook", "LogAppEvent", logEvent, value, std::move(params));
}

void FB::SetInitDelay(double seconds) {
  // NaN needs the isfinite test, because `seconds < 0.0` is false for it.
  if (!std::isfinite(seconds) || seconds < 0.0) {
    engine::Log::Warn("FB init delay {} is not a number of seconds >= 0; using {}", seconds, kDefaultInitDelay);
    seconds = kDefaultInitDelay;
  }
  GetState().initDelay = seconds;
}

double FB::initDelay() { return GetState().initDelay; }

}  // namespace sdk
