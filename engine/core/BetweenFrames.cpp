#include "engine/core/BetweenFrames.h"

#include <utility>
#include <vector>

namespace engine::BetweenFrames {
namespace {

struct Pump {
  int id;
  std::function<void()> fn;
};

struct State {
#ifdef __EMSCRIPTEN__
  bool threads = false;
#else
  bool threads = true;
#endif
  std::vector<Pump> pumps;
  int lastId = 0;
};

State& Get() {
  static State state;
  return state;
}

}  // namespace

bool ThreadsAvailable() { return Get().threads; }

void UseNoThreads() { Get().threads = false; }

int AddPump(std::function<void()> pump) {
  State& s = Get();
  s.pumps.push_back({++s.lastId, std::move(pump)});
  return s.lastId;
}

void RemovePump(int id) {
  std::vector<Pump>& pumps = Get().pumps;
  for (auto it = pumps.begin(); it != pumps.end(); ++it) {
    if (it->id == id) {
      it->fn = nullptr;  // a pump may remove itself (or another) while pumps run
      return;
    }
  }
}

void RunPumps() {
  State& s = Get();
  // By index: a pump may add pumps; those run from the next call on.
  const size_t count = s.pumps.size();
  for (size_t i = 0; i < count && i < s.pumps.size(); ++i) {
    std::function<void()> fn = s.pumps[i].fn;
    if (fn) fn();
  }
  std::erase_if(s.pumps, [](const Pump& p) { return !p.fn; });
}

}  // namespace engine::BetweenFrames
