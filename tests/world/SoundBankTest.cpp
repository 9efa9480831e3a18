// The game's sounds, made in code: every clip is there, short, loud enough
// and never clipped; the loops have no seam; and no two sound alike (their
// spectra differ).
#include "world/SoundBank.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <iostream>
#include <map>
#include <numbers>
#include <vector>

using engine::AudioClip;

namespace {

// Checks the sounds that SoundBank builds by measuring their samples rather than by listening. The
// clips are built once, on first use, into a map by name that the tests share and only read, so
// the tests can run in any order. Peak gives the loudness checks their number. Spectrum cuts a
// clip into frames, runs Fft on each and returns a unit-length shape, which the likeness test
// compares pair by pair with dot products.
const std::map<std::string, AudioClip>& Clips() {
  static const std::map<std::string, AudioClip> clips = [] {
    std::map<std::string, AudioClip> m;
    for (AudioClip& c : SoundBank::Build()) m[c.name] = std::move(c);
    return m;
  }();
  return clips;
}

float Peak(const AudioClip& c) {
  int peak = 0;
  // Widening to int first matters for -32768, whose magnitude does not fit in 16 bits; it gives a
  // peak just above 1.
  for (int16_t s : c.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
  return static_cast<float>(peak) / 32767.0f;
}

// In-place forward transform; the length must be a power of two, as both the reordering and the
// doubling of len rely on it.
void Fft(std::vector<std::complex<double>>& a) {
  const size_t n = a.size();
  // j counts in bit-reversed order (for n = 8: 0, 4, 2, 6, 1, 5, 3, 7), and i < j swaps each pair
  // once instead of swapping it back.
  for (size_t i = 1, j = 0; i < n; ++i) {
    size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  for (size_t len = 2; len <= n; len <<= 1) {
    const double angle = -2.0 * std::numbers::pi / static_cast<double>(len);
    const std::complex<double> w(std::cos(angle), std::sin(angle));
    for (size_t i = 0; i < n; i += len) {
      std::complex<double> wk(1.0);
      for (size_t k = 0; k < len / 2; ++k) {
        const auto u = a[i + k], v = a[i + k + len / 2] * wk;
        a[i + k] = u + v;
        a[i + k + len / 2] = u - v;
        wk *= w;
      }
    }
  }
}

// Mean power in 24 bands spaced evenly in pitch from 50 Hz to 8 kHz, over
// Hann-windowed frames of the whole clip; scaled to unit length.
std::vector<double> Spectrum(const AudioClip& c) {
  constexpr size_t kFrame = 1024;
  constexpr int kBands = 24;
  std::vector<double> bands(kBands, 0.0);
  // Frames overlap by half, since the window fades out each frame's ends. The start == 0 case
  // gives a clip shorter than 1024 samples one frame, padded with zeros.
  for (size_t start = 0; start + kFrame <= c.samples.size() || start == 0; start += kFrame / 2) {
    std::vector<std::complex<double>> frame(kFrame);
    for (size_t i = 0; i < kFrame; ++i) {
      const double s = start + i < c.samples.size() ? c.samples[start + i] / 32768.0 : 0.0;
      frame[i] = s * (0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(i) / kFrame));
    }
    Fft(frame);
    // Bin 0 is skipped because its logarithm is infinite; the upper half only mirrors the lower
    // for real input.
    for (size_t k = 1; k < kFrame / 2; ++k) {
      const double hz = static_cast<double>(k) * c.sampleRate / kFrame;
      // Equal frequency ratios get equal widths: 50 Hz falls in band 0, 1000 Hz in band 14 (0.59 *
      // 24 = 14.2), and 8000 Hz gives 24, which is left out.
      const int band = static_cast<int>(std::floor(std::log(hz / 50.0) / std::log(8000.0 / 50.0) * kBands));
      if (band >= 0 && band < kBands) bands[band] += std::norm(frame[k]);
    }
    if (start + kFrame > c.samples.size()) break;
  }
  // The shape in decibels (a floor 60 dB down), without its mean level: the
  // dot product of two such shapes is their correlation.
  double top = 0.0;
  for (double& b : bands) {
    // The tiny addend keeps the logarithm finite for a band that received no power.
    b = 10.0 * std::log10(b + 1e-12);
    top = std::max(top, b);
  }
  double mean = 0.0;
  for (double& b : bands) {
    // Needs the final top, hence a second loop: with top at 30 dB, a band at -50 is raised to -30.
    b = std::max(b, top - 60.0);
    mean += b / kBands;
  }
  double length = 0.0;
  for (double& b : bands) {
    b -= mean;
    length += b * b;
  }
  for (double& b : bands) b /= std::sqrt(length);
  return bands;
}

}  // namespace

TEST(SoundBank, EveryClipIsShortLoudEnoughAndNeverClipped) {
  ASSERT_EQ(Clips().size(), SoundBank::Names().size());
  for (const std::string& name : SoundBank::Names()) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(Clips().contains(name));
    const AudioClip& c = Clips().at(name);
    const float seconds = c.seconds();
    if (name == SoundBank::kMusic) {
      EXPECT_GT(seconds, 8.0f);
      EXPECT_LT(seconds, 16.0f);
    } else if (name == SoundBank::kSpecialLoop) {
      EXPECT_GE(seconds, 1.0f);
      EXPECT_LE(seconds, 3.0f);
    } else {
      EXPECT_GE(seconds, 0.04f);
      EXPECT_LE(seconds, 1.6f) << "effects are short";
    }
    const float peak = Peak(c);
    EXPECT_GE(peak, 0.15f);
    EXPECT_LT(peak, 0.99f) << "headroom: no sample at full scale";
    // The first and last moments are quiet for one-shots (no click).
    if (name != SoundBank::kMusic && name != SoundBank::kSpecialLoop) {
      EXPECT_LT(std::abs(c.samples.back()), 1000) << "ends in silence";
    }
  }
  // The top prize is the louder reveal, and rings longer.
  EXPECT_GT(Peak(Clips().at(SoundBank::kEggRevealTop)), Peak(Clips().at(SoundBank::kEggReveal)));
  EXPECT_GT(Clips().at(SoundBank::kEggRevealTop).seconds(), Clips().at(SoundBank::kEggReveal).seconds());
}

// The RMS of the loudest 100 ms (a shorter clip padded with silence), in dB
// of full scale, and the mean sample as a share of full scale.
float LoudnessDb(const AudioClip& c) {
  const size_t window = static_cast<size_t>(c.sampleRate / 10);
  double loudest = 0.0;
  for (size_t start = 0; start == 0 || start + window <= c.samples.size(); start += window / 20) {
    double sum = 0.0;
    for (size_t i = start; i < std::min(start + window, c.samples.size()); ++i) {
      const double x = c.samples[i] / 32768.0;
      sum += x * x;
    }
    loudest = std::max(loudest, sum / static_cast<double>(window));
  }
  return static_cast<float>(10.0 * std::log10(loudest));
}

double Offset(const AudioClip& c) {
  double sum = 0.0;
  for (int16_t s : c.samples) sum += s / 32768.0;
  return sum / static_cast<double>(c.samples.size());
}

TEST(SoundBank, EffectsAreEquallyLoudAndCentred) {
  const float target = LoudnessDb(Clips().at(SoundBank::kCoin));
  for (const std::string& name : SoundBank::Names()) {
    if (name == SoundBank::kMusic || name == SoundBank::kSpecialLoop) continue;
    SCOPED_TRACE(name);
    const AudioClip& c = Clips().at(name);
    const float loudness = LoudnessDb(c);
    // The top prize's reveal is meant to stand out.
    const float expected = name == SoundBank::kEggRevealTop ? target + 3.0f : target;
    EXPECT_NEAR(loudness, expected, 1.5f);
    EXPECT_LT(std::abs(Offset(c)), 0.001) << "no offset from zero";
  }
}

TEST(SoundBank, LoopsJoinWithoutASeam) {
  for (const std::string& name : {SoundBank::kMusic, SoundBank::kSpecialLoop}) {
    SCOPED_TRACE(name);
    const auto& s = Clips().at(name).samples;
    int largestStep = 0;
    for (size_t i = 1; i < s.size(); ++i) largestStep = std::max(largestStep, std::abs(s[i] - s[i - 1]));
    // The step heard when the loop wraps: an end at 120 and a start at 150 give 30.
    const int seam = std::abs(s.front() - s.back());
    EXPECT_LE(seam, largestStep) << "the jump from the end back to the start is no bigger than any step inside";
  }
}

TEST(SoundBank, NoTwoSoundsAlike) {
  std::map<std::string, std::vector<double>> spectra;
  for (const auto& [name, clip] : Clips()) spectra[name] = Spectrum(clip);
  double closest = -1.0;
  std::string pair;
  for (auto a = spectra.begin(); a != spectra.end(); ++a) {
    // Starting after a compares each pair once and never a clip with itself, which would score 1.
    for (auto b = std::next(a); b != spectra.end(); ++b) {
      double dot = 0.0;
      for (size_t i = 0; i < a->second.size(); ++i) dot += a->second[i] * b->second[i];
      if (dot > closest) {
        closest = dot;
        pair = a->first + " and " + b->first;
      }
    }
  }
  RecordProperty("closest", pair);
  EXPECT_LT(closest, 0.95) << pair << " have nearly the same spectrum";
  std::cout << "closest spectra: " << pair << " (" << closest << ")\n";
}

TEST(SoundBank, MadeTheSameEachTime) {
  for (const std::string& name : {SoundBank::kWallExplode, SoundBank::kCoin}) {
    // Compares a fresh build with the shared one sample for sample, so any randomness that differs
    // between builds fails here.
    EXPECT_EQ(SoundBank::Make(name).samples, Clips().at(name).samples) << name;
  }
}
