// How long the tween phase takes to advance many running tweens by a frame.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/tween/Tweens.h"

#include <benchmark/benchmark.h>

using namespace engine;

namespace {

void Fresh() {
  Engine::Instance().Reset();
  SceneManager::CreateScene("bench");
}

// Transform moves, each on its own object, endless so they keep running.
void BM_TransformTweens(benchmark::State& state) {
  Fresh();
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) {
    Transform* t = GameObject::Create("t")->transform();
    Tweens::LocalMove(t, Vector3(1, 2, 3), 0.7f + 0.001f * static_cast<float>(i % 100))->SetLoops(-1, LoopType::Yoyo);
  }
  Engine::Instance().RunFrame(1.0f / 60.0f);  // first update reads the start values
  for (auto _ : state) Engine::Instance().RunFrame(1.0f / 60.0f);
  state.counters["tweens"] = static_cast<double>(Tweens::ActiveCount());
  Fresh();
}
BENCHMARK(BM_TransformTweens)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The mix a level has: moves, scales, rotations, jumps, punches, counters,
// and sequences holding some of them.
void BM_MixedTweens(benchmark::State& state) {
  Fresh();
  const int n = static_cast<int>(state.range(0));
  float sink = 0.0f;
  for (int i = 0; i < n; i += 10) {
    Transform* t = GameObject::Create("t")->transform();
    Transform* u = GameObject::Create("u")->transform();
    Tweens::Scale(t, 1.3f, 0.5f)->SetLoops(-1, LoopType::Yoyo)->SetEase(Ease::OutBack);
    Tweens::Rotate(t, Vector3(0, 90, 0), 0.8f)->SetLoops(-1, LoopType::Yoyo);
    Tweens::RotateAdd(u, Vector3::up(), 900.0f, 1.0f)->SetLoops(-1);
    Tweens::Jump(u, Vector3(0, 0, 6), 2.0f, 1, 1.0f)->SetLoops(-1)->SetEase(Ease::Linear);
    Tweens::PunchPosition(t, Vector3(0, 0.1f, 0), 0.3f, 10, 1.0f)->SetLoops(-1);
    Tweens::Float(0.0f, 1.0f, 1.0f, [&sink](float v) { sink += v; })->SetLoops(-1);
    Tweens::Int(0, 500, 1.0f, [&sink](int v) { sink += static_cast<float>(v); })->SetLoops(-1);
    auto s = Tweens::Sequence();
    s->Append(Tweens::LocalMoveY(t, 1.0f, 0.4f))
        ->Join(Tweens::LocalMoveX(u, 1.0f, 0.4f))
        ->AppendInterval(0.1f)
        ->AppendCallback([&sink] { sink += 1.0f; })
        ->Append(Tweens::LocalMoveZ(t, 1.0f, 0.4f))
        ->SetLoops(-1);
    // Ten roots per pair of objects; the sequence counts once, with three tweens in it.
    Tweens::MoveX(u, 3.0f, 0.6f)->SetLoops(-1, LoopType::Yoyo);
    Tweens::Scale(u, 0.5f, 0.6f)->SetLoops(-1, LoopType::Yoyo);
  }
  Engine::Instance().RunFrame(1.0f / 60.0f);
  for (auto _ : state) Engine::Instance().RunFrame(1.0f / 60.0f);
  benchmark::DoNotOptimize(sink);
  state.counters["roots"] = static_cast<double>(Tweens::ActiveCount());
  Fresh();
}
BENCHMARK(BM_MixedTweens)->Arg(10000)->Unit(benchmark::kMicrosecond);

// An empty frame, to tell the engine's own cost from the tweens'.
void BM_EmptyFrame(benchmark::State& state) {
  Fresh();
  for (auto _ : state) Engine::Instance().RunFrame(1.0f / 60.0f);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
