// Sound: one frame's mixing with 32 voices playing, on OpenAL Soft's
// loopback device (it mixes on the calling thread, so the figure is one
// core's work): the mixer's frame update plus 1/60 s of 44.1 kHz stereo.
// And the making of the game's sounds, the work spread over the first frames.
#include "engine/audio/Audio.h"
#include "engine/audio/OpenALDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "world/SoundBank.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace engine;

namespace {

constexpr int kRate = 44100;
constexpr int kVoices = 32;
constexpr double kFrameMs = 1000.0 / 60.0;

void BM_MixFrame32Voices(benchmark::State& state) {
  Engine::Instance().Reset();
  std::string why;
  auto device = OpenALDevice::OpenLoopback(kVoices, kRate, why);
  if (!device) {
    state.SkipWithError(why.c_str());
    return;
  }
  OpenALDevice* al = device.get();
  Audio::Install(std::move(device));
  for (AudioClip& clip : SoundBank::Build()) Audio::AddClip(std::move(clip));
  SceneManager::CreateScene("bench");
  GameObject* ear = GameObject::Create("Listener");
  Audio::SetListener(ear->transform());

  // Every voice busy: loops of every clip, at spread pitches and places.
  const std::vector<std::string>& names = SoundBank::Names();
  int playing = 0;
  for (int i = 0; i < kVoices; ++i) {
    SoundOptions o;
    o.loop = true;
    o.pitch = 0.8f + 0.4f * static_cast<float>(i) / kVoices;
    o.positional = true;
    o.position = Vector3(static_cast<float>(i % 9) - 4.0f, 0.0f, 6.0f + static_cast<float>(i));
    if (Audio::Play(names[static_cast<size_t>(i) % names.size()], AudioGroup::Effects, o) != 0) ++playing;
  }
  const int frames = kRate / 60;
  std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
  float t = 0.0f;
  for (auto _ : state) {
    // The listener turns a little each frame, so every voice's pan changes.
    t += 1.0f / 60.0f;
    ear->transform()->SetEulerAngles({0.0f, 20.0f * t, 0.0f});
    Audio::Update(1.0f / 60.0f);
    al->Render(out.data(), frames);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["voices"] = playing;
  state.counters["frame_ms"] = kFrameMs;
  Audio::Uninstall();
  Engine::Instance().Reset();
}
BENCHMARK(BM_MixFrame32Voices)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_MakeGameSounds(benchmark::State& state) {
  size_t bytes = 0;
  for (auto _ : state) {
    std::vector<AudioClip> clips = SoundBank::Build();
    bytes = 0;
    for (const AudioClip& c : clips) bytes += c.bytes();
    benchmark::DoNotOptimize(clips.data());
  }
  state.counters["kilobytes"] = static_cast<double>(bytes) / 1024.0;
}
BENCHMARK(BM_MakeGameSounds)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
