#include "engine/prefs/PlayerPrefs.h"

#include "engine/core/HookOrder.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <memory>

namespace engine {
namespace {

struct State {
  std::unique_ptr<PrefStore> open;
  // Serves calls made before Open; never saved.
  PrefStore memoryOnly{std::filesystem::path{}};
  bool warnedUnopened = false;
  bool bound = false;
  int frameHook = 0;
  int pumpHook = 0;
  int pauseListener = 0;
  int quitListener = 0;
};

State& S() {
  static State state;
  return state;
}

PrefStore& Current() {
  State& s = S();
  if (s.open) return *s.open;
  if (!s.warnedUnopened) {
    s.warnedUnopened = true;
    Log::Warn("preferences used before PlayerPrefs::Open; values stay in memory and are not saved");
  }
  return s.memoryOnly;
}

void FlushOpen(PrefStore::Retry retry) {
  if (S().open) S().open->Flush(retry);
}

void QueueOpen() {
  if (S().open) S().open->Queue(PrefStore::Retry::Throttled);
}

// Where there is no writer thread, the save runs here, after the frame.
void PumpOpen() {
  if (S().open) S().open->worker().RunPending();
}

void Unbind() {
  State& s = S();
  if (!s.bound) return;
  Engine& engine = Engine::Instance();
  engine.RemoveHook(s.frameHook);
  engine.RemoveHook(s.pumpHook);
  engine.applicationPause.Remove(s.pauseListener);
  engine.applicationQuit.Remove(s.quitListener);
  s.bound = false;
}

}  // namespace

void PlayerPrefs::Open(const std::filesystem::path& file) {
  State& s = S();
  if (s.open) s.open->Flush(PrefStore::Retry::Now);
  s.open = std::make_unique<PrefStore>(file);
  s.open->Load();
}

void PlayerPrefs::Close() {
  State& s = S();
  Unbind();
  if (s.open) s.open->Flush(PrefStore::Retry::Now);
  s.open.reset();
  s.memoryOnly.DeleteAll();
  s.warnedUnopened = false;
}

bool PlayerPrefs::isOpen() { return S().open != nullptr; }

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) { return Current().GetInt(key, defaultValue); }
void PlayerPrefs::SetInt(const std::string& key, int value) { Current().SetInt(key, value); }
bool PlayerPrefs::HasKey(const std::string& key) { return Current().HasKey(key); }
void PlayerPrefs::DeleteKey(const std::string& key) { Current().DeleteKey(key); }
void PlayerPrefs::DeleteAll() { Current().DeleteAll(); }
std::vector<std::string> PlayerPrefs::Keys() { return Current().Keys(); }

void PlayerPrefs::WaitForWriter() {
  if (S().open) S().open->WaitForWriter();
}

bool PlayerPrefs::Save() {
  State& s = S();
  if (!s.open) {
    Current();  // warns once
    return false;
  }
  // Throttled: a game may call this often, and a failing disk must stay cheap.
  return s.open->Flush(PrefStore::Retry::Throttled);
}

void PlayerPrefs::BindToEngine() {
  State& s = S();
  if (s.bound) return;
  Engine& engine = Engine::Instance();
  // Queue is a no-op unless something changed, so this costs nothing most
  // frames; when it does, the frame only copies the values.
  s.frameHook = engine.AddHook(FramePhase::FrameEnd, [] { QueueOpen(); });
  s.pumpHook = engine.AddHook(
      FramePhase::FrameEnd, [] { PumpOpen(); }, HookOrder::kPrefsPump);
  // A paused phone app may be killed without another word, so save right away.
  s.pauseListener = engine.applicationPause.Add([](bool) { FlushOpen(PrefStore::Retry::Now); });
  s.quitListener = engine.applicationQuit.Add([] { FlushOpen(PrefStore::Retry::Now); });
  s.bound = true;
}

PrefStore* PlayerPrefs::store() { return S().open.get(); }

}  // namespace engine
