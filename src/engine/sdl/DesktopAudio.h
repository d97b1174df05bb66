#pragma once
#include <AL/al.h>
#include <AL/alc.h>

#include <array>
#include <deque>
#include <map>
#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClipVorbis.h"

// Plays sources and one-shots through OpenAL. Each clip is decoded once into a buffer;
// every source's own voice has an AL source of its own, one-shots share a fixed pool
// (the oldest is cut when all are busy). Long clips (AudioClip::Streams) play from a
// few buffers that Advance refills as they are heard.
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
  static constexpr size_t kStreamBuffers = 4;
  struct Stream {
    ALuint source = 0;
    std::array<ALuint, kStreamBuffers> buffers{};
    std::shared_ptr<AudioClip> clip;
    std::unique_ptr<VorbisStream> decoder;
    bool loop = false;
    bool ended = false;         // nothing more to queue
    int64_t playedFrames = 0;   // of the buffers heard through, since the start
    std::deque<size_t> queued;  // sample frames in each queued buffer, oldest first
  };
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
  void PlayStream(const AudioVoice& voice);
  // Decodes the next piece into the buffer and queues it; false when nothing is left.
  bool Queue(Stream& stream, ALuint buffer);
  void Refill(Stream& stream);
  void EndStream(AudioSourceId source);
  static void Configure(ALuint source, const AudioVoice& voice);

  ALCdevice* device_;
  ALCcontext* context_;
  std::map<std::shared_ptr<AudioClip>, ALuint> buffers_;
  std::map<AudioSourceId, ALuint> voices_;
  std::vector<PoolVoice> pool_;
  std::map<AudioSourceId, Stream> streams_;
  std::vector<int16_t> piece_;  // kept for decoding stream pieces
  uint64_t oneShots_ = 0;
};
