#pragma once
// Writes a clip as a 16-bit mono WAV file, to listen to or inspect a sound
// made in code.
#include "engine/audio/AudioClip.h"

#include <filesystem>

namespace engine {

bool WriteWav(const std::filesystem::path& file, const AudioClip& clip);

}  // namespace engine
