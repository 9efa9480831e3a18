#pragma once
// A sound held in memory: mono 16-bit samples at one rate, known by name.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct AudioClip {
  std::string name;
  int sampleRate = 22050;
  std::vector<int16_t> samples;

  float seconds() const {
    return sampleRate > 0 ? static_cast<float>(samples.size()) / static_cast<float>(sampleRate) : 0.0f;
  }
  size_t bytes() const { return samples.size() * sizeof(int16_t); }
};

}  // namespace engine
