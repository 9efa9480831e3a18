#pragma once
// A device that plays nothing: headless runs, tests, and the fallback when
// no sound output can be opened. It keeps time for its voices (a one-shot
// ends when its clip would have) and counts every start by clip name.
#include "engine/audio/AudioDevice.h"

#include <map>
#include <string>
#include <vector>

namespace engine {

class NullAudioDevice : public AudioDevice {
 public:
  explicit NullAudioDevice(int voices = 32, std::string why = "");

  std::string description() const override;
  int CreateBuffer(const AudioClip& clip) override;
  int voiceCount() const override { return static_cast<int>(voices_.size()); }
  void Start(int voice, int buffer, const VoiceParams& params) override;
  void Set(int voice, const VoiceParams& params) override;
  void Stop(int voice) override;
  void Pause(int voice, bool paused) override;
  bool IsBusy(int voice) override;
  void Update(float realDeltaSeconds) override;

  // What it was asked to play, by clip name.
  int starts(const std::string& clip) const;
  const std::map<std::string, int>& startsByClip() const { return starts_; }
  // What a voice holds now (empty when idle), and how it was told to sound.
  std::string clipOn(int voice) const;
  VoiceParams paramsOf(int voice) const;
  bool pausedOn(int voice) const;

 private:
  struct Buffer {
    std::string name;
    float seconds = 0.0f;
  };
  struct Voice {
    int buffer = 0;
    VoiceParams params;
    float position = 0.0f;  // seconds into the clip
    bool paused = false;
  };
  bool Valid(int voice) const { return voice >= 0 && voice < voiceCount(); }

  std::string why_;
  std::vector<Buffer> buffers_;  // id - 1
  std::vector<Voice> voices_;
  std::map<std::string, int> starts_;
};

}  // namespace engine
