#pragma once
// What the mixer needs from a sound output: buffers made from clips and a
// fixed pool of voices that play them. The mixer decides what plays where;
// a device only does as it is told. Two devices exist: OpenAL (desktop and
// browser) and a null one that plays nothing and counts what it was asked.
#include "engine/audio/AudioClip.h"

#include <string>

namespace engine {

// How one voice sounds right now. `pan` runs from -1 (left) to 1 (right).
struct VoiceParams {
  float gain = 1.0f;
  float pitch = 1.0f;
  float pan = 0.0f;
  bool loop = false;

  bool operator==(const VoiceParams&) const = default;
};

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;

  // Names the device in logs ("OpenAL Soft on 'Built-in Audio'", "null").
  virtual std::string description() const = 0;

  // Copies the clip's samples into the device; returns a buffer id above 0,
  // or 0 when the device cannot hold it.
  virtual int CreateBuffer(const AudioClip& clip) = 0;

  // Voices are numbered 0 .. voiceCount() - 1.
  virtual int voiceCount() const = 0;
  // Starts `buffer` from its beginning on `voice`, stopping what it played.
  virtual void Start(int voice, int buffer, const VoiceParams& params) = 0;
  virtual void Set(int voice, const VoiceParams& params) = 0;
  virtual void Stop(int voice) = 0;
  virtual void Pause(int voice, bool paused) = 0;
  // Playing or paused; false once a one-shot has run out or was stopped.
  virtual bool IsBusy(int voice) = 0;

  // A browser that allows sound only after a user gesture: true until then.
  virtual bool blocked() { return false; }
  // Called once a frame with the real time that passed.
  virtual void Update(float /*realDeltaSeconds*/) {}
};

}  // namespace engine
