/*
 * Builds sounds by arithmetic: tones are mixed into a buffer of float samples, which is then
 * filtered, levelled and turned into a 16-bit clip. Add and AddChord sum into what is already
 * there, while the filters and level methods rewrite the samples in place. Sums may pass 1 along
 * the way, so levelling belongs after the last tone or filter; ToClip cuts off whatever still
 * exceeds the range.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine::synth {
namespace {

constexpr float kTwoPi = 6.28318530718f;
constexpr int kTableBits = 12;
constexpr int kTableSize = 1 << kTableBits;

// Built on first use. The extra last entry repeats the start of the cycle, so that interpolating
// from index 4095 can read its neighbour without wrapping.
const std::array<float, kTableSize + 1>& SineTable() {
  static const std::array<float, kTableSize + 1> table = [] {
    std::array<float, kTableSize + 1> t{};
    for (int i = 0; i <= kTableSize; ++i) t[i] = std::sin(kTwoPi * static_cast<float>(i) / kTableSize);
    return t;
  }();
  return table;
}

// `phase` in cycles, [0, 1).
float Sine(float phase) {
  const auto& t = SineTable();
  const float x = phase * kTableSize;
  // Phase 0.25 gives index 1024, the crest. A phase of 1 would give 4096 and read past the table,
  // which is why callers wrap first.
  const int i = static_cast<int>(x);
  const float f = x - static_cast<float>(i);
  return t[i] + (t[i + 1] - t[i]) * f;
}

}  // namespace

// Equal temperament: 69 gives 440 Hz, and 12 steps more, 81, gives 880 Hz.
float Note(float midi) { return 440.0f * std::pow(2.0f, (midi - 69.0f) / 12.0f); }

Buffer::Buffer(float seconds, int sampleRate, bool loop)
    : rate_(sampleRate > 0 ? sampleRate : 22050),
      loop_(loop),
      data_(static_cast<size_t>(std::max(0.0f, seconds) * static_cast<float>(rate_) + 0.5f), 0.0f) {}

void Buffer::Add(const Tone& t) {
  if (data_.empty() || t.length <= 0.0f) return;
  const float dt = 1.0f / static_cast<float>(rate_);
  const int first = static_cast<int>(t.start * static_cast<float>(rate_));
  const int count = static_cast<int>(t.length * static_cast<float>(rate_));
  const int size = static_cast<int>(data_.size());
  // Per-sample factors, so the loop has no exp or division in it.
  const float glidePerSample = t.freqEnd > 0.0f ? std::exp(std::log(t.freqEnd / t.freq) / t.length * dt) : 1.0f;
  // Decay is a rate per second: 3 leaves about 5% of the level after one second.
  const float decayPerSample = t.decay > 0.0f ? std::exp(-t.decay * dt) : 1.0f;
  const int attackEnd = static_cast<int>(t.attack * static_cast<float>(rate_));
  // A release longer than the tone makes this negative, and the tone then starts partway down the
  // ramp: 100 samples with a release of 200 begin at half level.
  const int releaseStart = count - static_cast<int>(t.release * static_cast<float>(rate_));
  const float attackStep = attackEnd > 0 ? 1.0f / static_cast<float>(attackEnd) : 1.0f;
  const float releaseStep = count > releaseStart ? 1.0f / static_cast<float>(count - releaseStart) : 1.0f;
  const float vibratoStep = t.vibratoHz * dt;
  const float tremoloStep = t.tremoloHz * dt;
  float freq = t.freq;
  float decay = 1.0f;
  float phase = 0.0f, vibPhase = 0.0f, tremPhase = 0.0f;
  for (int n = 0; n < count; ++n) {
    int at = first + n;
    if (at >= size) {
      if (!loop_) break;
      // In a loop the tail carries on at the start, so a tone may ring across the seam: with 1000
      // samples, position 1003 lands on 3.
      at %= size;
    }
    float env = t.gain * decay;
    // Decay waits until the attack is over, so the tone reaches its full gain first.
    if (n < attackEnd) env = t.gain * static_cast<float>(n) * attackStep;
    else decay *= decayPerSample;
    if (n >= releaseStart) env *= static_cast<float>(count - n) * releaseStep;
    if (t.tremoloDepth > 0.0f) {
      // Swings between full level and 1 - depth: a depth of 0.5 moves between 1 and 0.5, starting
      // at 0.75.
      env *= 1.0f - t.tremoloDepth * 0.5f * (1.0f - Sine(tremPhase));
      tremPhase += tremoloStep;
      if (tremPhase >= 1.0f) tremPhase -= 1.0f;
    }

    // Vibrato bends this copy only; applied to freq it would pile up and pull the glide off
    // course.
    float f = freq;
    freq *= glidePerSample;
    if (t.vibratoDepth > 0.0f) {
      f *= 1.0f + t.vibratoDepth * Sine(vibPhase);
      vibPhase += vibratoStep;
      if (vibPhase >= 1.0f) vibPhase -= 1.0f;
    }
    float v = 0.0f;
    switch (t.wave) {
      case Wave::Sine: v = Sine(phase); break;
      case Wave::Triangle: v = 4.0f * std::fabs(phase - 0.5f) - 1.0f; break;
      case Wave::Square: v = phase < t.duty ? 1.0f : -1.0f; break;
      case Wave::Saw: v = 2.0f * phase - 1.0f; break;
      case Wave::Noise:
        // A xorshift step, which must never start from zero as it would stay there. The state
        // carries over between tones, so successive noises differ.
        noise_ ^= noise_ << 13;
        noise_ ^= noise_ >> 17;
        noise_ ^= noise_ << 5;
        v = static_cast<float>(noise_) * (1.0f / 2147483648.0f) - 1.0f;
        break;
    }
    phase += f * dt;  // under a cycle a sample: every tone lies below the sample rate
    if (phase >= 1.0f) phase -= 1.0f;
    // A negative start time gives negative positions; those samples are skipped, even in a loop.
    if (at >= 0) data_[static_cast<size_t>(at)] += v * env;
  }
}

// Only freq changes per note: a freqEnd set in the tone makes all notes glide to that same pitch.
// Their gains add up.
void Buffer::AddChord(Tone tone, const std::vector<float>& freqs) {
  for (float f : freqs) {
    tone.freq = f;
    Add(tone);
  }
}

void Buffer::LowPass(float cutoffHz) {
  if (data_.empty()) return;
  const float a = 1.0f - std::exp(-kTwoPi * cutoffHz / static_cast<float>(rate_));
  // A loop starts from its last sample, not from silence, which would leave a step at the seam.
  float y = loop_ ? data_.back() : 0.0f;
  for (float& x : data_) {
    y += a * (x - y);
    x = y;
  }
}

void Buffer::HighPass(float cutoffHz) {
  if (data_.empty()) return;
  const float a = 1.0f - std::exp(-kTwoPi * cutoffHz / static_cast<float>(rate_));
  float low = 0.0f;
  for (float& x : data_) {
    low += a * (x - low);
    // What remains after subtracting the low-passed signal is the high part.
    x -= low;
  }
}

float Buffer::Peak() const {
  float peak = 0.0f;
  for (float x : data_) peak = std::max(peak, std::fabs(x));
  return peak;
}

void Buffer::Normalize(float peak) {
  const float now = Peak();
  if (now <= 0.0f) return;
  const float k = peak / now;
  for (float& x : data_) x *= k;
}

// Mean power of the loudest 100 ms, in dB, with the window moved in steps of about 10 ms. A
// full-scale sine gives about -3, silence -200.
float Buffer::Loudness() const {
  const size_t window = static_cast<size_t>(rate_ / 10);
  const size_t hop = std::max<size_t>(1, window / 10);
  double loudest = 0.0;
  for (size_t start = 0; start == 0 || start + window <= data_.size(); start += hop) {
    double sum = 0.0;
    for (size_t i = start; i < std::min(data_.size(), start + window); ++i) sum += double(data_[i]) * data_[i];
    // Divides by the whole window even when the clip is shorter, so 50 ms at constant full scale
    // reads about -3 dB, not 0.
    loudest = std::max(loudest, sum / static_cast<double>(window));
  }
  return loudest > 0.0 ? static_cast<float>(10.0 * std::log10(loudest)) : -200.0f;
}

void Buffer::RemoveOffset() {
  if (data_.empty()) return;
  // A 20 Hz high-pass blocks a steady offset; what a short clip keeps of one
  // is then taken out, spread over the clip's own envelope so that its
  // silent ends stay silent.
  HighPass(20.0f);
  double sum = 0.0, weight = 0.0;
  for (float x : data_) {
    sum += x;
    weight += std::fabs(x);
  }
  if (weight <= 0.0) return;
  // Samples 0.5 and -0.3 have sum 0.2 and weight 0.8, so each loses a quarter of its size: 0.375
  // and -0.375, which sum to zero.
  const double perWeight = sum / weight;
  for (float& x : data_) x -= static_cast<float>(perWeight * std::fabs(x));
}

void Buffer::LevelTo(float loudnessDb, float maxPeak) {
  const float now = Loudness();
  const float peak = Peak();
  if (peak <= 0.0f) return;
  // The smaller factor wins: going from -14 to -20 dB asks for about 0.5, while a clip with high
  // peaks may stop short of the target loudness to respect maxPeak.
  const float k = std::min(std::pow(10.0f, (loudnessDb - now) / 20.0f), maxPeak / peak);
  for (float& x : data_) x *= k;
}

// A positive `peak` rescales the buffer itself, not just the clip; 0 or less keeps the levels as
// they are.
AudioClip Buffer::ToClip(const std::string& name, float peak) {
  if (peak > 0.0f) Normalize(peak);
  AudioClip clip;
  clip.name = name;
  clip.sampleRate = rate_;
  clip.samples.resize(data_.size());
  for (size_t i = 0; i < data_.size(); ++i) {
    // Without the clamp, a sample above 1 would not fit into 16 bits.
    const float x = std::clamp(data_[i], -1.0f, 1.0f);
    clip.samples[i] = static_cast<int16_t>(std::lround(x * 32767.0f));
  }
  return clip;
}

}  // namespace engine::synth
