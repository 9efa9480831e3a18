/*
 * Plays clips through OpenAL, with one AL source per mixer voice and one AL buffer per clip. Open
 * and OpenLoopback each obtain a device and pass it to Setup, which creates the context, makes it
 * current and fills the source pool; the AL calls after that act on whichever context is current.
 * Voice numbers index the source list, and buffer ids are positions in the buffer list plus one.
 * The destructor releases it all in reverse order.
 */
#include "engine/audio/OpenALDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <AL/alext.h>
#include <fcntl.h>
#include <unistd.h>
#endif

#include <cmath>

namespace engine {
namespace {

#ifdef __EMSCRIPTEN__
// Browsers start Web Audio suspended until the page gets a user gesture.
// Every tap, click or key tries to resume it (a phone may suspend it again
// when the page is hidden); the mixer holds back sounds meanwhile.
// clang-format off
EM_JS(int, mr_audio_context_suspended, (), {
  if (typeof AL === 'undefined' || !AL.currentCtx || !AL.currentCtx.audioCtx) return 0;
  return AL.currentCtx.audioCtx.state !== 'running' ? 1 : 0;
});
// Registers the listeners once per page: the flag on Module survives a device being closed and
// opened again. The context is looked up at each gesture, so the same listeners also serve a
// context created later.
EM_JS(void, mr_audio_resume_on_gesture, (), {
  if (Module['mrAudioGesture']) return;
  Module['mrAudioGesture'] = true;
  var resume = function() {
    if (typeof AL === 'undefined' || !AL.currentCtx || !AL.currentCtx.audioCtx) return;
    var ctx = AL.currentCtx.audioCtx;
    if (ctx.state !== 'running') ctx.resume();
  };
  ['touchend', 'pointerup', 'mousedown', 'keydown'].forEach(function(name) {
    // The last argument asks for the capture phase, so resume runs before handlers deeper in the
    // page can stop the event.
    document.addEventListener(name, resume, true);
  });
});
// clang-format on
#endif

#ifndef __EMSCRIPTEN__
// While OpenAL Soft tries its outputs, ALSA writes its own complaints about
// missing cards to stderr; the line that says what it means for the game is
// ours, so they go to /dev/null for the duration.
class QuietStderr {
 public:
  QuietStderr() : saved_(dup(STDERR_FILENO)) {
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    // Redirects only when the old stderr could be saved; otherwise there would be no way back to
    // it.
    if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    if (null >= 0) close(null);
  }
  ~QuietStderr() {
    // A failed dup means stderr was never redirected, so there is nothing to restore.
    if (saved_ < 0) return;
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_;
};
#endif

ALCdevice* Dev(void* d) { return static_cast<ALCdevice*>(d); }
ALCcontext* Ctx(void* c) { return static_cast<ALCcontext*>(c); }

// Reading an ALC error also clears it, so this must run right after the failing call and before
// any clean-up on the same device.
std::string AlcError(void* device) {
  ALCenum e = alcGetError(Dev(device));
  const ALCchar* text = alcGetString(Dev(device), e);
  return text != nullptr ? text : "error " + std::to_string(e);
}

}  // namespace

std::unique_ptr<OpenALDevice> OpenALDevice::Open(int voices, std::string& why) {
  ALCdevice* device = nullptr;
  {
#ifndef __EMSCRIPTEN__
    // Lives only for this block, since the redirect affects the whole process: anything other
    // threads write to stderr meanwhile is lost too.
    QuietStderr quiet;
#endif
    device = alcOpenDevice(nullptr);
  }
  if (device == nullptr) {
    why = "no OpenAL output device could be opened";
    return nullptr;
  }
  std::unique_ptr<OpenALDevice> out(new OpenALDevice());
  // An empty string means success. On failure `out` goes out of scope here, and its destructor
  // closes whatever Setup left open.
  why = out->Setup(device, nullptr, voices);
  if (!why.empty()) return nullptr;
#ifdef __EMSCRIPTEN__
  mr_audio_resume_on_gesture();
#endif
  return out;
}

std::unique_ptr<OpenALDevice> OpenALDevice::OpenLoopback(int voices, int sampleRate, std::string& why) {
#ifdef __EMSCRIPTEN__
  (void)voices;
  (void)sampleRate;
  why = "the browser's OpenAL has no loopback device";
  return nullptr;
#else
  if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
    why = "this OpenAL has no loopback device (ALC_SOFT_loopback)";
    return nullptr;
  }
  // Extension functions are looked up by name at run time, and the lookup may yield null.
  auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  ALCdevice* device = open != nullptr ? open(nullptr) : nullptr;
  if (device == nullptr) {
    why = "the loopback device could not be opened";
    return nullptr;
  }
  // Key and value pairs, ended by a zero.
  // clang-format off
  const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT,
                               ALC_FREQUENCY, sampleRate, ALC_HRTF_SOFT, ALC_FALSE, 0};
  // clang-format on
  std::unique_ptr<OpenALDevice> out(new OpenALDevice());
  out->loopback_ = true;
  why = out->Setup(device, attributes, voices);
  if (!why.empty()) return nullptr;
  return out;
#endif
}

// Takes over `device`: on return either the members own it or it has been closed.
std::string OpenALDevice::Setup(void* device, const int* attributes, int voices) {
  device_ = device;
  context_ = alcCreateContext(Dev(device), attributes);
  if (context_ == nullptr || alcMakeContextCurrent(Ctx(context_)) != ALC_TRUE) {
    // The reason is read before the clean-up below, which could replace the error. Both handles
    // are then nulled so that the destructor returns early and does not close the device a second
    // time.
    std::string why = "no OpenAL context (" + AlcError(device) + ")";
    if (context_ != nullptr) alcDestroyContext(Ctx(context_));
    context_ = nullptr;
    alcCloseDevice(Dev(device));
    device_ = nullptr;
    return why;
  }
  // Clears any older error, so that the first check in the loop does not blame alGenSources for
  // it.
  alGetError();
  // As many sources as the output grants, up to the pool size asked for.
  for (int i = 0; i < voices; ++i) {
    ALuint source = 0;
    alGenSources(1, &source);
    // Running out of sources is not a failure: asked for 32 and granted 16, the pool simply has 16
    // voices. Only an empty pool fails, below.
    if (alGetError() != AL_NO_ERROR) break;
    // Placed around the listener's head by their pan; distance is the mixer's business.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
    sources_.push_back(source);
  }
  const ALCchar* name = alcGetString(Dev(device), ALC_DEVICE_SPECIFIER);
  deviceName_ = name != nullptr ? name : "";
  const ALchar* renderer = alGetString(AL_RENDERER);
  description_ = std::string(renderer != nullptr ? renderer : "OpenAL") + " on '" + deviceName_ + "', " +
                 std::to_string(sources_.size()) + " voices";
  if (sources_.empty()) return "the OpenAL device gave no sources";
  return "";
}

OpenALDevice::~OpenALDevice() {
  if (context_ == nullptr) return;
  // AL calls go to the current context, which may by now belong to another device.
  alcMakeContextCurrent(Ctx(context_));
  for (ALuint s : sources_) alSourceStop(s);
  // Sources go before buffers, because AL refuses to delete a buffer still attached to a source.
  if (!sources_.empty()) alDeleteSources(static_cast<ALsizei>(sources_.size()), sources_.data());
  if (!buffers_.empty()) alDeleteBuffers(static_cast<ALsizei>(buffers_.size()), buffers_.data());
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(Ctx(context_));
  alcCloseDevice(Dev(device_));
}

int OpenALDevice::CreateBuffer(const AudioClip& clip) {
  if (clip.samples.empty()) return 0;
  // Drops a stale error, which would otherwise make a good clip look refused.
  alGetError();
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  if (alGetError() != AL_NO_ERROR) return 0;
  alBufferData(buffer, AL_FORMAT_MONO16, clip.samples.data(), static_cast<ALsizei>(clip.bytes()), clip.sampleRate);
  if (alGetError() != AL_NO_ERROR) {
    alDeleteBuffers(1, &buffer);
    return 0;
  }
  buffers_.push_back(buffer);
  // The id is the index plus one, keeping 0 free for failure: the first clip gets id 1 and sits at
  // buffers_[0]. Entries stay until the destructor, so an id remains valid for the device's
  // lifetime.
  return static_cast<int>(buffers_.size());
}

void OpenALDevice::Apply(unsigned source, const VoiceParams& p) {
  alSourcef(source, AL_GAIN, p.gain);
  alSourcef(source, AL_PITCH, p.pitch);
  // On a half circle in front of the listener: pan -1 is hard left, 1 hard right.
  const float x = p.pan < -1.0f ? -1.0f : (p.pan > 1.0f ? 1.0f : p.pan);
  // The point stays at distance 1, with negative z in front of the listener: pan 0 gives (0, 0,
  // -1) and pan 0.6 gives (0.6, 0, -0.8). The clamp above keeps the square root's argument from
  // going negative.
  alSource3f(source, AL_POSITION, x, 0.0f, -std::sqrt(1.0f - x * x));
  alSourcei(source, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
}

void OpenALDevice::Start(int voice, int buffer, const VoiceParams& params) {
  if (!Valid(voice) || buffer <= 0 || buffer > static_cast<int>(buffers_.size())) return;
  const ALuint s = sources_[voice];
  // AL rejects a new buffer on a source that is playing or paused, so the stop has to come first.
  alSourceStop(s);
  alSourcei(s, AL_BUFFER, static_cast<ALint>(buffers_[buffer - 1]));
  Apply(s, params);
  alSourcePlay(s);
}

void OpenALDevice::Set(int voice, const VoiceParams& params) {
  if (Valid(voice)) Apply(sources_[voice], params);
}

void OpenALDevice::Stop(int voice) {
  if (!Valid(voice)) return;
  alSourceStop(sources_[voice]);
  // Detaches the buffer, so an idle voice no longer holds on to it.
  alSourcei(sources_[voice], AL_BUFFER, 0);
}

void OpenALDevice::Pause(int voice, bool paused) {
  if (!Valid(voice)) return;
  // Should the query fail, the voice counts as stopped and is left alone.
  ALint state = AL_STOPPED;
  alGetSourcei(sources_[voice], AL_SOURCE_STATE, &state);
  if (paused && state == AL_PLAYING) alSourcePause(sources_[voice]);
  // Resumes only from a real pause. alSourcePlay on a stopped source would start it again from the
  // beginning, reviving a one-shot that has already run out.
  if (!paused && state == AL_PAUSED) alSourcePlay(sources_[voice]);
}

bool OpenALDevice::IsBusy(int voice) {
  if (!Valid(voice)) return false;
  ALint state = AL_STOPPED;
  alGetSourcei(sources_[voice], AL_SOURCE_STATE, &state);
  return state == AL_PLAYING || state == AL_PAUSED;
}

bool OpenALDevice::blocked() {
#ifdef __EMSCRIPTEN__
  return mr_audio_context_suspended() != 0;
#else
  return false;
#endif
}

bool OpenALDevice::Render(int16_t* stereo, int frames) {
#ifdef __EMSCRIPTEN__
  (void)stereo;
  (void)frames;
  return false;
#else
  if (!loopback_) return false;
  // Looked up on the first call and kept for the whole process, shared by all loopback devices.
  static auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
  if (render == nullptr) return false;
  render(Dev(device_), stereo, frames);
  return true;
#endif
}

}  // namespace engine
