// What a changed frame costs the game thread when the preferences are saved:
// waiting for the whole write (temp file, fsync, rename, folder fsync), as
// the frame end once did, against handing the values to the background
// writer. The files go where the game's would: under $XDG_DATA_HOME or ~/.local/share.
#include "engine/prefs/PrefStore.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

std::filesystem::path BenchFolder() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  std::filesystem::path base = xdg && *xdg == '/' ? std::filesystem::path(xdg)
                               : home && *home    ? std::filesystem::path(home) / ".local" / "share"
                                                  : std::filesystem::temp_directory_path();
  return base / ("morph-runner-bench-" + std::to_string(::getpid()));
}

// A save like the game's: level, balance, skin and twelve skin flags.
void Fill(engine::PrefStore& store, int coins) {
  store.SetInt("PLAYER_CURLEVEL", 40);
  store.SetInt("PLAYER_COIN", coins);
  store.SetInt("CURRENT_PLAYER_SKIN_INDEX", 3);
  for (int i = 0; i < 12; ++i) store.SetInt("PLAYER_SKIN_" + std::to_string(i), i % 2);
}

// range(0): 0 waits for the disk (the old frame end), 1 queues (the frame end now).
void BM_SaveOnGameThread(benchmark::State& state) {
  const std::filesystem::path dir = BenchFolder();
  std::filesystem::create_directories(dir);
  {
    engine::PrefStore store(dir / "prefs.json");
    store.Load();
    const bool queue = state.range(0) == 1;
    int coins = 0;
    for (auto _ : state) {
      Fill(store, ++coins);
      benchmark::DoNotOptimize(queue ? store.Queue() : store.Flush(engine::PrefStore::Retry::Now));
    }
    store.WaitForWriter();  // after the timed loop
  }
  std::filesystem::remove_all(dir);
  state.SetLabel(state.range(0) == 1 ? "queued to the writer" : "waits for the disk");
}
BENCHMARK(BM_SaveOnGameThread)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
