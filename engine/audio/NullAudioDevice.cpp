/*
 * Stands in for a sound output by keeping a clock per voice instead of playing. CreateBuffer keeps
 * a clip's name and length, Start puts a buffer on a voice and counts it, and Update moves each
 * unpaused voice along until it wraps or goes idle. Buffer 0 on a voice means idle, which is what
 * IsBusy tests.
 */
#include "engine/audio/NullAudioDevice.h"

namespace engine {

NullAudioDevice::NullAudioDevice(int voices, std::string why)
    : why_(std::move(why)), voices_(static_cast<size_t>(voices > 0 ? voices : 1)) {}

std::string NullAudioDevice::description() const { return why_.empty() ? "null" : "null (" + why_ + ")"; }

int NullAudioDevice::CreateBuffer(const AudioClip& clip) {
  buffers_.push_back({clip.name, clip.seconds()});
  // The new size serves as the id, so ids start at 1 and the entry is at id - 1.
  return static_cast<int>(buffers_.size());
}

void NullAudioDevice::Start(int voice, int buffer, const VoiceParams& params) {
  if (!Valid(voice) || buffer <= 0 || buffer > static_cast<int>(buffers_.size())) return;
  voices_[voice] = Voice{buffer, params, 0.0f, false};
  ++starts_[buffers_[buffer - 1].name];
}

void NullAudioDevice::Set(int voice, const VoiceParams& params) {
  if (Valid(voice)) voices_[voice].params = params;
}

void NullAudioDevice::Stop(int voice) {
  if (Valid(voice)) voices_[voice] = Voice{};
}

void NullAudioDevice::Pause(int voice, bool paused) {
  if (Valid(voice) && voices_[voice].buffer != 0) voices_[voice].paused = paused;
}

bool NullAudioDevice::IsBusy(int voice) { return Valid(voice) && voices_[voice].buffer != 0; }

void NullAudioDevice::Update(float realDeltaSeconds) {
  for (Voice& v : voices_) {
    if (v.buffer == 0 || v.paused) continue;
    const float length = buffers_[v.buffer - 1].seconds;
    // At pitch 2 a clip of 1 s is over in half a second.
    v.position += realDeltaSeconds * v.params.pitch;
    if (v.position < length) continue;
    // A loop of length 0 goes idle instead, as subtracting 0 would never end.
    if (v.params.loop && length > 0.0f) {
      while (v.position >= length) v.position -= length;
    } else {
      v = Voice{};
    }
  }
}

int NullAudioDevice::starts(const std::string& clip) const {
  auto it = starts_.find(clip);
  return it == starts_.end() ? 0 : it->second;
}

std::string NullAudioDevice::clipOn(int voice) const {
  if (!Valid(voice) || voices_[voice].buffer == 0) return "";
  return buffers_[voices_[voice].buffer - 1].name;
}

VoiceParams NullAudioDevice::paramsOf(int voice) const { return Valid(voice) ? voices_[voice].params : VoiceParams{}; }

bool NullAudioDevice::pausedOn(int voice) const { return Valid(voice) && voices_[voice].paused; }

}  // namespace engine
