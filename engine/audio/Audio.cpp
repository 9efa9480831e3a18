/*
 * Mixes the game's sounds onto a fixed number of device voices, with one shared Mixer holding the
 * device, clips, sounds and volumes. Install has to come first; clips are then added directly or
 * as makers that run later, within a time budget per frame or as soon as Play wants them. Play
 * records a sound and tries to give it a voice, while the setters merely store values. Update,
 * hooked into the Overlay phase, carries those values to the device, frees finished voices,
 * restarts waiting loops and applies pauses and ducking. A one-shot that can't be heard is
 * dropped, whereas a loop is kept without a voice until it can.
 */
#include "engine/audio/Audio.h"

#include "engine/audio/NullAudioDevice.h"
#include "engine/audio/OpenALDevice.h"
#include "engine/core/HookOrder.h"
#include "engine/core/Engine.h"
#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <set>
#include <vector>

namespace engine {
namespace {

// Positional sounds: full loudness up to this distance, then softer, never
// below the floor; nothing is panned harder than kMaxPan.
constexpr float kNearDistance = 12.0f;
// The falloff kNearDistance / distance meets this floor at 12 / 0.25 = 48; beyond that a sound
// gets no softer.
constexpr float kFarGainFloor = 0.25f;
constexpr float kMaxPan = 0.85f;
constexpr float kDuckSeconds = 0.35f;  // the music's way down under an ad and back

// The buffer is the device's number for the samples; 0 means the device made none, and
// StartOnVoice then refuses the clip.
struct Clip {
  int buffer = 0;
  size_t bytes = 0;
};

// A positive id marks a live sound and a negated one a sound that is gone but not yet swept. A
// voice of -1 means it has none, which for a loop is a normal waiting state. The parameters last
// given to the device are kept in sent, so Update can skip unchanged ones.
struct Sound {
  int id = 0;
  std::string clip;
  AudioGroup group = AudioGroup::Effects;
  SoundOptions options;
  int voice = -1;
  uint64_t order = 0;  // when it got its voice
  bool paused = false;
  VoiceParams sent;
};

struct Mixer {
  std::unique_ptr<AudioDevice> device;
  std::map<std::string, Clip> clips;
  // Clips still to be made, in the order they were added.
  std::vector<std::pair<std::string, std::function<AudioClip()>>> makers;
  std::vector<Sound> sounds;
  // This mirrors Sound::voice and the two must change together: a voice left marked here would
  // never be handed out by FindVoice again.
  std::vector<int> owner;  // by voice: the sound on it, or 0
  std::map<std::string, int> counts;
  std::set<std::string> unknownReported;
  float volume[kAudioGroups] = {1.0f, 1.0f, 1.0f};
  bool muted[kAudioGroups] = {false, false, false};
  Handle<Transform> listener;
  float duck = 1.0f;  // music gain factor, ramped
  int lastId = 0;
  uint64_t lastOrder = 0;
  int hook = 0;
  int resetHook = 0;
  double makeMs = 0.0;  // spent making clips so far
};

Mixer& M() {
  static Mixer m;
  return m;
}

int G(AudioGroup g) { return static_cast<int>(g); }

struct Held {
  bool all = false;      // the app is in the background
  bool effects = false;  // an ad is up, or the game is paused
  bool music = false;    // the game is paused
  bool ducked = false;   // an ad is up
};

Held CurrentHold() {
  Engine& e = Engine::Instance();
  Held h;
  const bool adUp = e.suspended();
  // An ad may also pause the application. That case counts as ducking, not as background, so the
  // music plays on softly instead of stopping.
  h.all = e.applicationPaused() && !adUp;
  h.ducked = adUp;
  const bool gamePaused = Time::timeScale == 0.0f;
  h.effects = adUp || gamePaused;
  h.music = gamePaused;
  return h;
}

bool GroupHeld(const Held& h, AudioGroup g) {
  if (h.all) return true;
  if (g == AudioGroup::Effects) return h.effects;
  if (g == AudioGroup::Music) return h.music;
  // The group that is neither Effects nor Music goes on through ads and game pauses; just the
  // background holds it.
  return false;
}

bool Audible(const Mixer& m, AudioGroup g) { return !m.muted[G(g)] && m.volume[G(g)] > 0.0f; }

VoiceParams ParamsOf(const Mixer& m, const Sound& s) {
  VoiceParams p;
  p.gain = s.options.gain * m.volume[G(s.group)];
  if (s.group == AudioGroup::Music) p.gain *= m.duck;
  p.pitch = Mathf::Clamp(s.options.pitch, 0.25f, 4.0f);
  p.loop = s.options.loop;
  if (s.options.positional) {
    p.pan = Audio::PanOf(s.options.position);
    p.gain *= Audio::DistanceGainOf(s.options.position);
  }
  p.gain = Mathf::Clamp(p.gain, 0.0f, 1.0f);
  return p;
}

Sound* Find(int id) {
  if (id == 0) return nullptr;
  for (Sound& s : M().sounds) {
    if (s.id == id) return &s;
  }
  return nullptr;
}

// Takes the voice away but leaves the sound in the list. The caller decides what follows: a loop
// may wait for another voice, while a sound that is to end has its id negated.
void Release(Mixer& m, Sound& s) {
  if (s.voice < 0) return;
  m.device->Stop(s.voice);
  m.owner[s.voice] = 0;
  s.voice = -1;
}

// A free voice, else the oldest one-shot of no higher priority; -1 if none.
int FindVoice(Mixer& m, int priority) {
  for (int v = 0; v < static_cast<int>(m.owner.size()); ++v) {
    if (m.owner[v] == 0) return v;
  }
  Sound* victim = nullptr;
  for (Sound& s : m.sounds) {
    // Loops are never robbed of their voice, nor are sounds of higher priority than the new one.
    // Among the rest the lowest priority goes first, and on a tie the one with the smallest order,
    // which started earliest.
    if (s.voice < 0 || s.options.loop || s.options.priority > priority) continue;
    if (victim == nullptr || s.options.priority < victim->options.priority ||
        (s.options.priority == victim->options.priority && s.order < victim->order)) {
      victim = &s;
    }
  }
  if (victim == nullptr) return -1;
  const int v = victim->voice;
  Release(m, *victim);
  // The victim is marked, not erased: callers hold a reference into the same vector or are
  // iterating over it, and erasing would shift the elements under them.
  victim->id = -victim->id;  // gone; swept below
  return v;
}

void Sweep(Mixer& m) {
  std::erase_if(m.sounds, [](const Sound& s) { return s.id < 0; });
}

bool StartOnVoice(Mixer& m, Sound& s, bool held) {
  auto clip = m.clips.find(s.clip);
  if (clip == m.clips.end() || clip->second.buffer == 0) return false;
  const int voice = FindVoice(m, s.options.priority);
  if (voice < 0) return false;
  s.voice = voice;
  s.order = ++m.lastOrder;
  s.sent = ParamsOf(m, s);
  m.owner[voice] = s.id;
  m.device->Start(voice, clip->second.buffer, s.sent);
  s.paused = held;
  // A held sound still takes its voice and is paused at once, so a loop begun during a pause is
  // ready to run when Update lifts the hold.
  if (held) m.device->Pause(voice, true);
  return true;
}

void Unhook(Mixer& m) {
  if (m.hook != 0) Engine::Instance().RemoveHook(m.hook);
  if (m.resetHook != 0) Engine::Instance().resetting.Remove(m.resetHook);
  m.hook = m.resetHook = 0;
}

}  // namespace

void Audio::Install(std::unique_ptr<AudioDevice> device) {
  Mixer& m = M();
  // The old sounds are stopped while their device still exists. The id counter is not reset, so an
  // id from before doesn't soon name a new sound.
  StopAll();
  Unhook(m);
  m.device = std::move(device);
  if (!m.device) m.device = std::make_unique<NullAudioDevice>();
  m.owner.assign(static_cast<size_t>(m.device->voiceCount()), 0);
  m.counts.clear();
  m.duck = 1.0f;
  std::fill(std::begin(m.volume), std::end(m.volume), 1.0f);
  std::fill(std::begin(m.muted), std::end(m.muted), false);
  // Buffers live in a device: a new one starts with no clips, and whoever
  // owns the samples adds them again (the mixer keeps none of its own).
  m.clips.clear();
  m.makers.clear();
  // Unscaled time keeps the ducking ramp and the device moving while timeScale is 0.
  m.hook = Engine::Instance().AddHook(
      FramePhase::Overlay, [] { Update(Time::unscaledDeltaTime); }, HookOrder::kMixer);
  m.resetHook = Engine::Instance().resetting.Add([] { StopAll(); });
}

void Audio::InstallDefault(bool headless) {
  if (headless) {
    Install(std::make_unique<NullAudioDevice>(kDefaultVoices));
    return;
  }
  std::string why;
  std::unique_ptr<OpenALDevice> al = OpenALDevice::Open(kDefaultVoices, why);
  if (!al) {
    Log::Warn("audio: {}; the game plays on without sound", why);
    // The fallback has the same number of voices, so the mixer runs through the same steps without
    // OpenAL.
    Install(std::make_unique<NullAudioDevice>(kDefaultVoices, why));
    return;
  }
  Log::Info("audio: {}", al->description());
  Install(std::move(al));
}

void Audio::Uninstall() {
  Mixer& m = M();
  StopAll();
  Unhook(m);
  m.clips.clear();
  m.makers.clear();
  m.makeMs = 0.0;
  m.counts.clear();
  m.owner.clear();
  m.listener.Reset();
  m.device.reset();
}

bool Audio::installed() { return M().device != nullptr; }

AudioDevice* Audio::device() { return M().device.get(); }

bool Audio::AddClip(AudioClip clip) {
  Mixer& m = M();
  if (!m.device) return false;
  auto it = m.clips.find(clip.name);
  if (it != m.clips.end()) {
    // Whatever plays the old samples stops first.
    for (Sound& s : m.sounds) {
      if (s.clip == clip.name) {
        Release(m, s);
        s.id = -s.id;
      }
    }
    Sweep(m);
  }
  const int buffer = m.device->CreateBuffer(clip);
  // A failed buffer is stored too, as 0. The name then counts as known, so Play reports no unknown
  // clip but can't start it.
  m.clips[clip.name] = Clip{buffer, clip.bytes()};
  return buffer != 0;
}

void Audio::AddClipMaker(const std::string& name, std::function<AudioClip()> make) {
  Mixer& m = M();
  // A maker of the same name is replaced, and the new one goes to the end of the queue.
  std::erase_if(m.makers, [&name](const auto& entry) { return entry.first == name; });
  m.makers.emplace_back(name, std::move(make));
}

namespace {
bool MakeClip(std::string name) {  // a copy: the entry it may name goes
  Mixer& m = M();
  auto it = std::find_if(m.makers.begin(), m.makers.end(), [&name](const auto& entry) { return entry.first == name; });
  if (it == m.makers.end()) return false;
  std::function<AudioClip()> make = std::move(it->second);
  // The entry is removed before the maker runs, so a maker that adds others can't invalidate it,
  // and one that plays its own clip can't start itself again.
  m.makers.erase(it);
  AudioClip clip = make();
  clip.name = name;
  Audio::AddClip(std::move(clip));
  return true;
}
}  // namespace

void Audio::MakeClips(float budgetMs) {
  using Clock = std::chrono::steady_clock;
  Mixer& m = M();
  if (m.makers.empty()) return;
  const Clock::time_point start = Clock::now();
  float spent = 0.0f;
  // The budget is checked between clips, so the last one may overrun it: with 4 ms and clips of 3
  // ms each, two are made in 6 ms. A negative budget makes all of them, and 0 makes none.
  while (!m.makers.empty() && (budgetMs < 0.0f || spent < budgetMs)) {
    MakeClip(m.makers.front().first);
    spent = std::chrono::duration<float, std::milli>(Clock::now() - start).count();
  }
  m.makeMs += spent;
  if (m.makers.empty()) {
    Log::Info("audio: {} clips, {} KB, made in {:.1f} ms", m.clips.size(), clipBytes() / 1024, m.makeMs);
  }
}

size_t Audio::clipsToMake() { return M().makers.size(); }

bool Audio::HasClip(const std::string& name) {
  Mixer& m = M();
  return m.clips.contains(name) ||
         std::any_of(m.makers.begin(), m.makers.end(), [&name](const auto& entry) { return entry.first == name; });
}

size_t Audio::clipBytes() {
  size_t total = 0;
  for (const auto& [name, clip] : M().clips) total += clip.bytes;
  return total;
}

int Audio::Play(const std::string& clip, AudioGroup group, const SoundOptions& options) {
  Mixer& m = M();
  // Requests are counted before anything can turn them down, so the count includes sounds that
  // were never heard.
  ++m.counts[clip];
  if (!m.device) return 0;
  // Wanted before its turn came: made now, rather than lost.
  if (!m.clips.contains(clip)) MakeClip(clip);
  if (!m.clips.contains(clip)) {
    if (m.unknownReported.insert(clip).second) Log::Error("audio: no clip named '{}'", clip);
    return 0;
  }
  const Held held = CurrentHold();
  const bool canSound = Audible(m, group) && !m.device->blocked();
  // A one-shot that is muted, blocked or held now would come too late afterwards, so it is
  // dropped. A loop gets an id regardless and waits for Update.
  if (!options.loop && (!canSound || GroupHeld(held, group))) return 0;

  Sound s;
  s.id = ++m.lastId;
  // Starting over at 0 makes the next id 1. Ids stay positive, as 0 means no sound and negative
  // values mean gone.
  if (m.lastId == INT32_MAX) m.lastId = 0;
  s.clip = clip;
  s.group = group;
  s.options = options;
  m.sounds.push_back(s);
  Sound& added = m.sounds.back();
  // The id is copied because Sweep may move elements, after which the reference no longer surely
  // names this sound.
  const int id = added.id;
  bool started = canSound && StartOnVoice(m, added, GroupHeld(held, group));
  Sweep(m);  // a stolen voice's sound
  if (!started && !options.loop) {
    std::erase_if(m.sounds, [id](const Sound& x) { return x.id == id; });
    return 0;
  }
  return id;
}

void Audio::Stop(int sound) {
  Mixer& m = M();
  Sound* s = Find(sound);
  if (s == nullptr) return;
  Release(m, *s);
  s->id = -s->id;
  Sweep(m);
}

void Audio::StopAll() {
  Mixer& m = M();
  for (Sound& s : m.sounds) {
    if (s.voice >= 0 && m.device) m.device->Stop(s.voice);
  }
  m.sounds.clear();
  std::fill(m.owner.begin(), m.owner.end(), 0);
}

void Audio::SetPitch(int sound, float pitch) {
  // The value is just stored; the next Update clamps it and sends it to the device.
  if (Sound* s = Find(sound)) s->options.pitch = pitch;
}

void Audio::SetGain(int sound, float gain) {
  if (Sound* s = Find(sound)) s->options.gain = gain;
}

// This is true for a loop waiting without a voice as well, whereas IsSounding needs a voice,
// though that may be paused.
bool Audio::IsPlaying(int sound) { return Find(sound) != nullptr; }

bool Audio::IsSounding(int sound) {
  Sound* s = Find(sound);
  return s != nullptr && s->voice >= 0;
}

void Audio::SetVolume(AudioGroup group, float volume) { M().volume[G(group)] = Mathf::Clamp01(volume); }

float Audio::volume(AudioGroup group) { return M().volume[G(group)]; }

void Audio::SetMuted(AudioGroup group, bool muted) { M().muted[G(group)] = muted; }

bool Audio::muted(AudioGroup group) { return M().muted[G(group)]; }

void Audio::SetListener(Transform* listener) { M().listener = listener; }

float Audio::PanOf(const Vector3& position) {
  Transform* l = M().listener.get();
  if (l == nullptr) return 0.0f;
  const Vector3 d = position - l->position();
  // Only the listener's right and forward axes count, so height has no effect. A sound 3 to the
  // right and 4 ahead gives 3 / 5 * 0.85 = 0.51. One 0.5 straight to the right is divided by 1
  // instead of 0.5, giving 0.425.
  const float x = Vector3::Dot(d, l->right());
  const float z = Vector3::Dot(d, l->forward());
  const float across = Mathf::Sqrt(x * x + z * z);
  if (across < 1e-4f) return 0.0f;
  // The sine of the angle off straight ahead; close by, a step aside counts less.
  return Mathf::Clamp(x / Mathf::Max(across, 1.0f), -1.0f, 1.0f) * kMaxPan;
}

float Audio::DistanceGainOf(const Vector3& position) {
  Transform* l = M().listener.get();
  if (l == nullptr) return 1.0f;
  const float distance = Vector3::Distance(position, l->position());
  if (distance <= kNearDistance) return 1.0f;
  return Mathf::Max(kFarGainFloor, kNearDistance / distance);
}

int Audio::playCount(const std::string& clip) {
  auto it = M().counts.find(clip);
  return it == M().counts.end() ? 0 : it->second;
}

const std::map<std::string, int>& Audio::playCounts() { return M().counts; }

void Audio::Update(float realDeltaSeconds) {
  Mixer& m = M();
  if (!m.device) return;
  // A clip or a few each frame until all are made: none holds up the start.
  if (!m.makers.empty()) MakeClips(kMakeBudgetMs);
  m.device->Update(realDeltaSeconds);
  const Held held = CurrentHold();
  const float duckTarget = held.ducked ? kDuckedGain : 1.0f;
  // The step crosses the whole gap between full and ducked gain in kDuckSeconds, whatever the
  // frame rate: at 60 frames a second, 0.35 s is 21 frames.
  const float step = realDeltaSeconds * (1.0f - kDuckedGain) / kDuckSeconds;
  m.duck = m.duck < duckTarget ? Mathf::Min(duckTarget, m.duck + step) : Mathf::Max(duckTarget, m.duck - step);
  const bool blocked = m.device->blocked();

  for (Sound& s : m.sounds) {
    // StartOnVoice further down can take the voice of a sound this loop has yet to reach; its
    // negated id makes the loop pass over it.
    if (s.id < 0) continue;
    // One-shots that ran out give their voice back.
    if (s.voice >= 0 && !s.paused && !m.device->IsBusy(s.voice)) {
      m.owner[s.voice] = 0;
      s.voice = -1;
      if (!s.options.loop) {
        s.id = -s.id;
        continue;
      }
    }
    const bool audible = Audible(m, s.group) && !blocked;
    const bool hold = GroupHeld(held, s.group);
    if (s.options.loop) {
      if (!audible && s.voice >= 0) Release(m, s);  // starts again from the top when heard again
      if (audible && s.voice < 0) StartOnVoice(m, s, hold);
    }
    if (s.voice < 0) continue;
    if (hold != s.paused) {
      s.paused = hold;
      m.device->Pause(s.voice, hold);
    }
    const VoiceParams p = ParamsOf(m, s);
    if (!(p == s.sent)) {
      s.sent = p;
      m.device->Set(s.voice, p);
    }
  }
  Sweep(m);
}

}  // namespace engine
