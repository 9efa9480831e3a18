#pragma once
// Sound output through OpenAL: OpenAL Soft on the desktop, Emscripten's
// built-in OpenAL (on Web Audio) in the browser. Only the core AL 1.1 calls
// are used for play, so both builds share this file; what only one of them
// has (a browser's wait for the first tap, OpenAL Soft's loopback device for
// tests and benchmarks) stays inside it.
#include "engine/audio/AudioDevice.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class OpenALDevice : public AudioDevice {
 public:
  // The default output with up to `voices` sources, or nullptr and why not.
  static std::unique_ptr<OpenALDevice> Open(int voices, std::string& why);
  // OpenAL Soft's loopback device: mixes only when Render is called, into
  // 16-bit stereo at `sampleRate`. Not in the browser (nullptr and why).
  static std::unique_ptr<OpenALDevice> OpenLoopback(int voices, int sampleRate, std::string& why);

  ~OpenALDevice() override;
  OpenALDevice(const OpenALDevice&) = delete;
  OpenALDevice& operator=(const OpenALDevice&) = delete;

  std::string description() const override { return description_; }
  int CreateBuffer(const AudioClip& clip) override;
  int voiceCount() const override { return static_cast<int>(sources_.size()); }
  void Start(int voice, int buffer, const VoiceParams& params) override;
  void Set(int voice, const VoiceParams& params) override;
  void Stop(int voice) override;
  void Pause(int voice, bool paused) override;
  bool IsBusy(int voice) override;
  bool blocked() override;

  // Loopback only: mixes the next `frames` stereo frames (left, right, ...).
  bool Render(int16_t* stereo, int frames);
  // The device's own name ("No Output" is OpenAL Soft's silent fallback).
  const std::string& deviceName() const { return deviceName_; }

 private:
  OpenALDevice() = default;
  // Makes the context current and the sources; "" or why it failed.
  std::string Setup(void* device, const int* attributes, int voices);
  bool Valid(int voice) const { return voice >= 0 && voice < voiceCount(); }
  void Apply(unsigned source, const VoiceParams& params);

  void* device_ = nullptr;                  // ALCdevice*
  void* context_ = nullptr;                 // ALCcontext*
  [[maybe_unused]] bool loopback_ = false;  // only OpenAL Soft has one
  std::vector<unsigned> sources_;
  std::vector<unsigned> buffers_;
  std::string description_;
  std::string deviceName_;
};

}  // namespace engine
