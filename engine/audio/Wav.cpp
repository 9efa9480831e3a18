/*
 * Writes a 44-byte header and then the samples one by one, replacing a file that already exists.
 */
#include "engine/audio/Wav.h"

#include <cstdint>
#include <fstream>

namespace engine {
namespace {

// Shifting the bytes out low first gives the little-endian order WAV needs, whatever the machine's
// own order.
void Put32(std::ofstream& out, uint32_t v) {
  const char b[4] = {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                     static_cast<char>(v >> 24)};
  out.write(b, 4);
}

void Put16(std::ofstream& out, uint16_t v) {
  const char b[2] = {static_cast<char>(v), static_cast<char>(v >> 8)};
  out.write(b, 2);
}

}  // namespace

bool WriteWav(const std::filesystem::path& file, const AudioClip& clip) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  const auto bytes = static_cast<uint32_t>(clip.bytes());
  const auto rate = static_cast<uint32_t>(clip.sampleRate);
  out.write("RIFF", 4);
  // The size counts what follows this field: 36 more header bytes plus the samples, so 2000 sample
  // bytes give 2036.
  Put32(out, 36 + bytes);
  out.write("WAVEfmt ", 8);
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, 1);  // mono
  Put32(out, rate);
  // Bytes per second: one channel of two-byte samples.
  Put32(out, rate * 2);
  Put16(out, 2);
  Put16(out, 16);
  out.write("data", 4);
  Put32(out, bytes);
  for (int16_t s : clip.samples) Put16(out, static_cast<uint16_t>(s));
  return static_cast<bool>(out);
}

}  // namespace engine
