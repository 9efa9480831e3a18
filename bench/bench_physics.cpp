// One fixed physics step in a level-sized world of 1,000 static boxes: 40
// ground pieces (5 x 1 x 10) in a row and 16 walls of 60 blocks each, with a
// hole for the runner; 60 trigger volumes (one per wall, the rest coins);
// the runner's body driven along by its transform; and the 60 blocks of a
// 17th wall blown apart every 3 s, as long as blocks live after a blast.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

using namespace engine;

constexpr int kGroundPieces = 40;
constexpr float kPieceLength = 10.0f;
constexpr int kWalls = 16;
constexpr int kBlocksPerWall = 60;  // 10 across, 6 up, 0.5 m each
constexpr int kCoins = 60 - kWalls;
constexpr int kDebris = 60;
constexpr float kTrackLength = kGroundPieces * kPieceLength;

BoxCollider* Box(const Vector3& position, const Vector3& size, bool trigger = false) {
  GameObject* o = GameObject::Create("box");
  o->transform()->SetPosition(position);
  auto* box = o->AddComponent<BoxCollider>();
  box->SetSize(size);
  box->SetIsTrigger(trigger);
  return box;
}

// Blows a wall of blocks apart as the game does: the blocks stand in wall
// formation and an explosion of strength 500 and radius 5 goes off at the
// ground piece's centre below them.
void Explode(const std::vector<Rigidbody*>& debris, float wallZ) {
  for (size_t i = 0; i < debris.size(); ++i) {
    Rigidbody* rb = debris[i];
    rb->transform()->SetPositionAndRotation(
        {-2.25f + 0.5f * static_cast<float>(i % 10), 0.75f + 0.5f * static_cast<float>(i / 10), wallZ},
        Quaternion::identity());
    rb->SetVelocity(Vector3::zero());
    rb->SetAngularVelocity(Vector3::zero());
    rb->WakeUp();
  }
  Physics::SyncTransforms();
  for (Rigidbody* rb : debris) rb->AddExplosionForce(500.0f, {0.0f, 0.0f, wallZ - 1.0f}, 5.0f);
}

struct Level {
  BoxCollider* runner = nullptr;
  std::vector<Rigidbody*> debris;
  long steps = 0;

  Level() {
    Engine::Instance().Reset();
    SceneManager::CreateScene("bench");
    int statics = 0;
    for (int i = 0; i < kGroundPieces; ++i, ++statics) {
      Box({0.0f, 0.0f, (static_cast<float>(i) + 0.5f) * kPieceLength}, {5, 1, kPieceLength});
    }
    for (int w = 0; w < kWalls; ++w) {
      const float z = 15.0f + static_cast<float>(w) * 24.0f;
      Box({0.0f, 2.0f, z}, {5.0f, 3.0f, 1.0f}, true);
      for (int b = 0; b < kBlocksPerWall; ++b, ++statics) {
        float x = -2.25f + 0.5f * static_cast<float>(b % 10);
        const float y = 0.75f + 0.5f * static_cast<float>(b / 10);
        if (std::abs(x) < 1.0f && y < 2.0f) x += (x < 0.0f ? -2.5f : 2.5f);  // the hole, its blocks set aside
        Box({x, y, z}, {0.5f, 0.5f, 0.5f});
      }
    }
    for (int i = 0; i < kCoins; ++i) {
      Box({0.0f, 1.2f, 5.0f + static_cast<float>(i) * 8.7f}, {0.5f, 0.5f, 0.5f}, true);
    }
    if (statics != 1000) std::abort();
    runner = Box({0, 1.0f, 0}, {1, 1, 1});
    auto* body = runner->gameObject()->AddComponent<Rigidbody>();
    body->SetConstraints(RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezePositionZ |
                         RigidbodyConstraints::FreezeRotation);
    body->SetCollisionDetectionMode(CollisionDetectionMode::ContinuousDynamic);
    for (int i = 0; i < kDebris; ++i) {
      debris.push_back(Box({0, 3, 0}, {0.5f, 0.5f, 0.5f})->gameObject()->AddComponent<Rigidbody>());
    }
    Explode(debris, 27.0f);
    for (int i = 0; i < 50; ++i) Engine::Instance().RunFrame(Time::fixedDeltaTime);  // settle in
  }
  ~Level() { Engine::Instance().Reset(); }

  // What game code does between steps: the runner moves by its transform,
  // and now and then a wall's blocks are thrown up.
  void Drive() {
    Vector3 p = runner->transform()->position();
    p.z += 8.0f * Time::fixedDeltaTime;
    if (p.z > kTrackLength - 5.0f) p.z = 0.0f;
    runner->transform()->SetPosition(p);
    // Blocks live 3 s after an explosion; then the next wall goes, between
    // two standing ones.
    if (++steps % 150 == 0) Explode(debris, 27.0f + 24.0f * static_cast<float>((steps / 150) % (kWalls - 1)));
  }
};

// The physics step alone: sync, simulate, write back, contacts and triggers.
// Besides the mean, the counters give the spread over single steps: a
// blast's first steps cost several times a quiet one.
void BM_PhysicsStep(benchmark::State& state) {
  Level level;
  std::vector<double> steps;
  steps.reserve(1 << 16);
  for (auto _ : state) {
    level.Drive();
    const auto start = std::chrono::steady_clock::now();
    PhysicsWorld::Get().Step(Time::fixedDeltaTime);
    const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
    state.SetIterationTime(took.count() * 1e-6);
    steps.push_back(took.count());
  }
  if (steps.empty()) return;
  std::sort(steps.begin(), steps.end());
  auto at = [&steps](double q) { return steps[static_cast<size_t>(q * static_cast<double>(steps.size() - 1))]; };
  state.counters["median_us"] = at(0.5);
  state.counters["p90_us"] = at(0.9);
  state.counters["p99_us"] = at(0.99);
  state.counters["max_us"] = steps.back();
}
BENCHMARK(BM_PhysicsStep)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A whole engine frame holding one fixed step, for comparison.
void BM_FrameWithOneStep(benchmark::State& state) {
  Level level;
  for (auto _ : state) {
    level.Drive();
    Engine::Instance().RunFrame(Time::fixedDeltaTime);
  }
}
BENCHMARK(BM_FrameWithOneStep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
