#pragma once
// A small kit for making sounds in code: tones with a pitch glide, vibrato
// and an envelope, noise, one-pole filters, and a loop mode in which what
// runs past the end wraps to the start (so a loop has no seam). Cheap enough
// to build a game's sounds at start-up: sines come from a table.
#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine::synth {

enum class Wave { Sine, Triangle, Square, Saw, Noise };

struct Tone {
  Wave wave = Wave::Sine;
  float start = 0.0f;    // seconds into the buffer
  float length = 0.1f;   // seconds, release included
  float freq = 440.0f;   // Hz at the start
  float freqEnd = 0.0f;  // Hz at the end (0: no glide); the glide is exponential
  float gain = 0.5f;
  float attack = 0.004f;  // seconds of linear rise
  float release = 0.02f;  // seconds of linear fall at the end
  float decay = 0.0f;     // exponential fall per second after the attack (0: none)
  float vibratoHz = 0.0f;
  float vibratoDepth = 0.0f;  // share of the frequency
  float tremoloHz = 0.0f;
  float tremoloDepth = 0.0f;  // share of the gain
  float duty = 0.5f;          // square waves
};

class Buffer {
 public:
  Buffer(float seconds, int sampleRate = 22050, bool loop = false);

  int sampleRate() const { return rate_; }
  float seconds() const { return static_cast<float>(data_.size()) / static_cast<float>(rate_); }
  std::vector<float>& data() { return data_; }
  const std::vector<float>& data() const { return data_; }

  void Add(const Tone& tone);
  // Several tones at once: a chord of `freqs` sharing the rest of `tone`.
  void AddChord(Tone tone, const std::vector<float>& freqs);

  // One-pole filters over the whole buffer (a loop's start sees its end).
  void LowPass(float cutoffHz);
  void HighPass(float cutoffHz);
  // Scales so that the loudest sample is `peak` (nothing if silent).
  void Normalize(float peak);
  float Peak() const;
  // How loud the ear takes it: the RMS of the loudest 100 ms, in dB of full
  // scale (a shorter sound counts as padded with silence, as it sounds).
  float Loudness() const;
  // Takes out any offset from zero (an uneven square wave leaves one), so
  // sounds that overlap do not push the mix off centre.
  void RemoveOffset();
  // Scales to `loudnessDb`, but never past `maxPeak`.
  void LevelTo(float loudnessDb, float maxPeak);

  // 16-bit samples, clamped; the buffer is normalized first when `peak` > 0.
  AudioClip ToClip(const std::string& name, float peak = 0.0f);

 private:
  int rate_;
  bool loop_;
  std::vector<float> data_;
  uint32_t noise_ = 0x9E3779B9u;  // the same noise each time: sounds do not change between runs
};

// Equal-tempered pitch of a MIDI note number (69 = A4 = 440 Hz).
float Note(float midi);

}  // namespace engine::synth
