#include "engine/sdl/DesktopAudio.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace {
constexpr size_t kOneShotVoices = 16;
// OpenAL refuses a pitch of 0; very slow or fast playback is not wanted either.
constexpr float kLowestPitch = 0.05f, kHighestPitch = 4.0f;

bool Playing(ALuint source) {
  ALint state = AL_STOPPED;
  alGetSourcei(source, AL_SOURCE_STATE, &state);
  return state == AL_PLAYING;
}
}  // namespace

std::unique_ptr<DesktopAudio> DesktopAudio::Open() {
  ALCdevice* device = alcOpenDevice(nullptr);
  if (!device) {
    Log::Write("No sound device; the game runs silent");
    return nullptr;
  }
  ALCcontext* context = alcCreateContext(device, nullptr);
  if (!context || !alcMakeContextCurrent(context)) {
    Log::Write("The sound device cannot play; the game runs silent");
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    return nullptr;
  }
  std::unique_ptr<DesktopAudio> audio(new DesktopAudio(device, context));
  for (size_t i = 0; i < kOneShotVoices; ++i) {
    PoolVoice voice;
    alGenSources(1, &voice.source);
    if (alGetError() != AL_NO_ERROR) break;
    audio->pool_.push_back(voice);
  }
  return audio;
}

DesktopAudio::~DesktopAudio() {
  for (auto& [id, source] : voices_) alDeleteSources(1, &source);
  for (PoolVoice& v : pool_) alDeleteSources(1, &v.source);
  for (auto& [clip, buffer] : buffers_)
    if (buffer) alDeleteBuffers(1, &buffer);
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(context_);
  alcCloseDevice(device_);
}

ALuint DesktopAudio::Buffer(const std::shared_ptr<AudioClip>& clip) {
  if (!clip) return 0;
  if (auto it = buffers_.find(clip); it != buffers_.end()) return it->second;
  ALuint& buffer = buffers_[clip];
  const std::vector<int16_t>& samples = clip->Samples();
  if (samples.empty() || (clip->channels != 1 && clip->channels != 2)) return buffer = 0;
  alGenBuffers(1, &buffer);
  const ALenum format = clip->channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
  alBufferData(buffer, format, samples.data(), static_cast<ALsizei>(samples.size() * sizeof(int16_t)),
               clip->sampleRate);
  if (alGetError() != AL_NO_ERROR) {
    Log::Write(clip->path + ": the sound device refused the clip");
    alDeleteBuffers(1, &buffer);
    buffer = 0;
  }
  return buffer;
}

ALuint DesktopAudio::OwnSource(AudioSourceId source) {
  if (auto it = voices_.find(source); it != voices_.end()) return it->second;
  ALuint al = 0;
  alGenSources(1, &al);
  if (alGetError() != AL_NO_ERROR) return 0;
  // Sounds are not placed in space: every source sits on the listener.
  alSourcei(al, AL_SOURCE_RELATIVE, AL_TRUE);
  return voices_[source] = al;
}

void DesktopAudio::Configure(ALuint source, const AudioVoice& voice) {
  alSourcef(source, AL_GAIN, std::clamp(voice.volume, 0.0f, 1.0f));
  alSourcef(source, AL_PITCH, std::clamp(voice.pitch, kLowestPitch, kHighestPitch));
  alSourcei(source, AL_LOOPING, voice.loop ? AL_TRUE : AL_FALSE);
}

void DesktopAudio::Play(const AudioVoice& voice) {
  const ALuint buffer = Buffer(voice.clip);
  const ALuint source = buffer ? OwnSource(voice.source) : 0;
  if (!source) return;
  alSourceStop(source);
  alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
  Configure(source, voice);
  alSourcePlay(source);
}

void DesktopAudio::Update(const AudioVoice& voice) {
  if (auto it = voices_.find(voice.source); it != voices_.end()) Configure(it->second, voice);
}

void DesktopAudio::Stop(AudioSourceId source) {
  if (auto it = voices_.find(source); it != voices_.end()) alSourceStop(it->second);
  StopOneShots(source);
}

void DesktopAudio::StopOneShots(AudioSourceId source) {
  for (PoolVoice& v : pool_)
    if (v.owner == source && Playing(v.source)) alSourceStop(v.source);
}

void DesktopAudio::PlayOneShot(const AudioVoice& voice) {
  const ALuint buffer = Buffer(voice.clip);
  PoolVoice* slot = buffer ? FreePoolVoice() : nullptr;
  if (!slot) return;
  alSourceStop(slot->source);
  alSourcei(slot->source, AL_BUFFER, static_cast<ALint>(buffer));
  alSourcei(slot->source, AL_SOURCE_RELATIVE, AL_TRUE);
  Configure(slot->source, voice);
  alSourcei(slot->source, AL_LOOPING, AL_FALSE);  // a one-shot plays once whatever the source says
  alSourcePlay(slot->source);
  slot->owner = voice.source;
  slot->started = ++oneShots_;
}

DesktopAudio::PoolVoice* DesktopAudio::FreePoolVoice() {
  PoolVoice* oldest = nullptr;
  for (PoolVoice& v : pool_) {
    if (!Playing(v.source)) return &v;
    if (!oldest || v.started < oldest->started) oldest = &v;
  }
  return oldest;
}

bool DesktopAudio::IsPlaying(AudioSourceId source) const {
  auto it = voices_.find(source);
  return it != voices_.end() && Playing(it->second);
}

float DesktopAudio::PlaybackTime(AudioSourceId source) const {
  auto it = voices_.find(source);
  ALfloat seconds = 0;
  if (it != voices_.end()) alGetSourcef(it->second, AL_SEC_OFFSET, &seconds);
  return seconds;
}

void DesktopAudio::Release(AudioSourceId source) {
  if (auto it = voices_.find(source); it != voices_.end()) {
    alSourceStop(it->second);
    alDeleteSources(1, &it->second);
    voices_.erase(it);
  }
  StopOneShots(source);
}

// OpenAL mixes on its own thread: there is nothing to move on per frame.
void DesktopAudio::Advance(float) {}
