#pragma once
// The mixer: named clips, a pooled set of voices on one device, three groups
// (effects, music, UI) with a volume and a mute switch each, and positional
// effects panned left and right of a listener (the camera). It follows the
// application's state by itself: everything stops while the app is in the
// background; while a full-screen ad is up, effects hold and music is ducked
// under it; a paused game (time scale 0) holds effects and music, while UI
// sounds go on for the buttons of the pause screen.
//
// Play counts every request by clip name, heard or not (muted, held back,
// no device): they are what the game asked for.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/math/Vector3.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace engine {

class Transform;

enum class AudioGroup { Effects, Music, UI };
inline constexpr int kAudioGroups = 3;

struct SoundOptions {
  float gain = 1.0f;
  float pitch = 1.0f;
  // A loop plays until stopped; when it cannot be heard (muted, held back,
  // no free voice) it waits and starts once it can. A one-shot that cannot
  // be heard right away is dropped.
  bool loop = false;
  // World sounds: panned and softened by where they are from the listener.
  bool positional = false;
  Vector3 position;
  // A full pool gives the oldest one-shot of no higher priority to a new sound.
  int priority = 0;
};

class Audio {
 public:
  static constexpr int kDefaultVoices = 32;
  static constexpr float kDuckedGain = 0.3f;  // music under a full-screen ad

  // The mixer on `device`, hooked into the frame (it runs while an ad has the
  // frame loop suspended too), every group on at full volume. Replaces a
  // mixer already there, and its clips.
  static void Install(std::unique_ptr<AudioDevice> device);
  // Headless: the null device. Otherwise the OpenAL output, or, when none
  // opens, one log line and the null device: the game plays on in silence.
  static void InstallDefault(bool headless);
  // Stops everything, closes the device, unhooks; clips and counts go too.
  static void Uninstall();
  static bool installed();
  static AudioDevice* device();

  // Adds or replaces a clip by its name; false when the device refused it.
  static bool AddClip(AudioClip clip);
  // A clip made later: frame by frame, a few milliseconds' worth each, so
  // that making sounds does not hold up the start; at once when it is played
  // before its turn.
  static void AddClipMaker(const std::string& name, std::function<AudioClip()> make);
  // Makes waiting clips until `budgetMs` has passed (below 0: all of them).
  static void MakeClips(float budgetMs = -1.0f);
  static size_t clipsToMake();
  static constexpr float kMakeBudgetMs = 2.0f;
  // Made or waiting to be made.
  static bool HasClip(const std::string& name);
  // Bytes of samples held in all clips.
  static size_t clipBytes();

  // Returns a handle for Stop/SetPitch/SetGain, or 0 when nothing will play.
  static int Play(const std::string& clip, AudioGroup group, const SoundOptions& options = {});
  static void Stop(int sound);
  static void StopAll();
  static void SetPitch(int sound, float pitch);
  static void SetGain(int sound, float gain);
  // Still wanted: a one-shot not yet over, or a loop not stopped.
  static bool IsPlaying(int sound);
  // On a voice of the device right now (not waiting, not dropped).
  static bool IsSounding(int sound);

  static void SetVolume(AudioGroup group, float volume);  // clamped to [0, 1]
  static float volume(AudioGroup group);
  static void SetMuted(AudioGroup group, bool muted);
  static bool muted(AudioGroup group);

  // Positional sounds are heard from this transform (its right is the right ear).
  static void SetListener(Transform* listener);
  // How a sound at `position` is panned (-1 .. 1) and softened (0 .. 1) now.
  static float PanOf(const Vector3& position);
  static float DistanceGainOf(const Vector3& position);

  // Requests by clip name since Install.
  static int playCount(const std::string& clip);
  static const std::map<std::string, int>& playCounts();

  // The frame hook calls this; tests may call it themselves.
  static void Update(float realDeltaSeconds);
};

}  // namespace engine
