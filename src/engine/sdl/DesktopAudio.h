#pragma once
#include <AL/al.h>
#include <AL/alc.h>

#include <map>
#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"

// Plays sources and one-shots through OpenAL. Each clip is decoded once into a buffer;
// every source's own voice has an AL source of its own, one-shots share a fixed pool
// (the oldest is cut when all are busy).
class DesktopAudio : public AudioBackend {
 public:
  // Null, after one log line, when there is no sound device: the game then runs silent.
  static std::unique_ptr<DesktopAudio> Open();
  ~DesktopAudio() override;
  DesktopAudio(const DesktopAudio&) = delete;
  DesktopAudio& operator=(const DesktopAudio&) = delete;

  void Play(const AudioVoice& voice) override;
  void Update(const AudioVoice& voice) override;
  void Stop(AudioSourceId source) override;
  void PlayOneShot(const AudioVoice& voice) override;
  bool IsPlaying(AudioSourceId source) const override;
  float PlaybackTime(AudioSourceId source) const override;
  void Release(AudioSourceId source) override;
  void Advance(float realDt) override;

 private:
  struct PoolVoice {
    ALuint source = 0;
    AudioSourceId owner = 0;
    uint64_t started = 0;
  };
  DesktopAudio(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {}
  // 0 when the clip has no samples or the device refuses a buffer.
  ALuint Buffer(const std::shared_ptr<AudioClip>& clip);
  ALuint OwnSource(AudioSourceId source);
  PoolVoice* FreePoolVoice();
  void StopOneShots(AudioSourceId source);
  static void Configure(ALuint source, const AudioVoice& voice);

  ALCdevice* device_;
  ALCcontext* context_;
  std::map<std::shared_ptr<AudioClip>, ALuint> buffers_;
  std::map<AudioSourceId, ALuint> voices_;
  std::vector<PoolVoice> pool_;
  uint64_t oneShots_ = 0;
};
