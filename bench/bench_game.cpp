// What the game costs: a level begin (the track laid and the body spawned),
// one frame of a running level with everything on (physics, tweens, UI
// layout, the null renderer), and the game canvas's layout.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "game/GameController.h"
#include "game/PlayerData.h"
#include "scenes/GameScene.h"
#include "sdk/ads/LocalAdNetwork.h"
#include "sdk/analytics/Analytics.h"
#include "track/LevelBuilder.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <unistd.h>
#include <vector>

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

std::filesystem::path DataFolder() {
  return std::filesystem::temp_directory_path() / ("morph-runner-bench-" + std::to_string(getpid()));
}

bool gameBuilt = false;

// The game scene, headless, as the app starts it; built once per process.
void EnsureGame() {
  if (gameBuilt) return;
  gameBuilt = true;
  const std::filesystem::path data = DataFolder();
  std::filesystem::remove_all(data);
  std::filesystem::create_directories(data);
  PlayerPrefs::Open(data / "prefs.json");
  sdk::Analytics::SetOutputFile(data / "analytics.jsonl");
  sdk::AdNetworkSettings ads;
  ads.autoClose = true;
  sdk::LocalAdNetwork::Instance().Configure(ads);
  sdk::LocalAdNetwork::Instance().SetClock(sdk::AdClock::EngineFrames);
  Screen::width = 1080;
  Screen::height = 1920;
  RenderDevice::UseNull(RenderDevice::NullScene::VisibilityOnly);  // as the headless shell runs
  RenderSystem::Install();
  scenes::RegisterScenes();
  SceneManager::LoadScene(scenes::kGameScene);
  for (int i = 0; i < 600 && !GameController::Instance; ++i) Engine::Instance().RunFrame(kFrame);
  for (int i = 0; i < 60; ++i) Engine::Instance().RunFrame(kFrame);
}

GameController* Controller() {
  EnsureGame();
  return GameController::Instance.get();
}

// The begin itself: the old level cleared, the new track laid, the body
// spawned. The frame after it (where the old pieces go) is not counted.
void BM_LevelBegin(benchmark::State& state) {
  GameController* gc = Controller();
  if (gc == nullptr) {
    state.SkipWithError("the game scene did not start");
    return;
  }
  for (auto _ : state) {
    gc->NextLevel();
    state.PauseTiming();
    Engine::Instance().RunFrame(kFrame);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LevelBegin)->Unit(benchmark::kMicrosecond);

// Begins of the longest track (17 wall segments), the one that costs most:
// levels are begun until one has that many, and only those are timed. The
// counters give the median and the worst of them.
void BM_LevelBeginLongest(benchmark::State& state) {
  GameController* gc = Controller();
  if (gc == nullptr || !gc->levelBuilder) {
    state.SkipWithError("the game scene did not start");
    return;
  }
  constexpr int kLongest = 17;
  std::vector<double> ms;
  for (auto _ : state) {
    for (int tries = 0; tries < 1000; ++tries) {
      const auto began = std::chrono::steady_clock::now();
      gc->NextLevel();
      const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
      const bool longest = !gc->IsRewardLevel() && gc->levelBuilder->GetMaxStructureNum() == kLongest;
      Engine::Instance().RunFrame(kFrame);
      if (!longest) continue;
      state.SetIterationTime(seconds);
      ms.push_back(seconds * 1000.0);
      break;
    }
  }
  if (ms.empty()) return;
  std::sort(ms.begin(), ms.end());
  state.counters["median_ms"] = ms[ms.size() / 2];
  state.counters["worst_ms"] = ms.back();
}
BENCHMARK(BM_LevelBeginLongest)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(60);

// One frame of a level that runs; a level that ends (the body runs into a
// wall or off the track) is begun and started again outside the timing.
void BM_RunningLevelFrame(benchmark::State& state) {
  GameController* gc = Controller();
  if (gc == nullptr) {
    state.SkipWithError("the game scene did not start");
    return;
  }
  auto restart = [gc] {
    gc->NextLevel();
    Engine::Instance().RunFrame(kFrame);
    gc->GameStart();
    for (int i = 0; i < 50; ++i) Engine::Instance().RunFrame(kFrame);
  };
  restart();
  long frames = 0;
  for (auto _ : state) {
    Engine::Instance().RunFrame(kFrame);
    if (!gc->hasStart || Time::timeScale == 0.0f || ++frames > 900) {
      state.PauseTiming();
      Time::timeScale = 1.0f;
      restart();
      frames = 0;
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_RunningLevelFrame)->Unit(benchmark::kMicrosecond);

// The game canvas's UI phase (layout and draw list) when one element on it
// moves each frame, as the coin counter or a flying coin does.
void BM_GameUILayout(benchmark::State& state) {
  EnsureGame();
  GameObject* canvas = GameObject::Find("Canvas");
  Transform* panel = canvas != nullptr ? canvas->transform()->Find("GlobalPanel") : nullptr;
  RectTransform* moving = panel != nullptr && panel->childCount() > 0
                              ? panel->GetChild(0)->gameObject()->GetComponent<RectTransform>()
                              : nullptr;
  if (moving == nullptr) {
    state.SkipWithError("no coin counter on the game canvas");
    return;
  }
  const Vector2 home = moving->anchoredPosition();
  float step = 0.0f;
  for (auto _ : state) {
    step = step > 10.0f ? 0.0f : step + 1.0f;
    moving->SetAnchoredPosition(home + Vector2(step, 0.0f));
    UISystem::Refresh();
  }
  moving->SetAnchoredPosition(home);
}
BENCHMARK(BM_GameUILayout)->Unit(benchmark::kMicrosecond);

}  // namespace

// The scene goes while the engine is still there, not in static destructors.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (gameBuilt) {
    Engine::Instance().Reset();
    PlayerPrefs::Close();
    sdk::Analytics::Flush();
    std::error_code ignored;
    std::filesystem::remove_all(DataFolder(), ignored);
  }
  return 0;
}
