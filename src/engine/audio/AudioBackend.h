#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class AudioClip;

using AudioSourceId = uint32_t;

// What one source asks to be heard. volume is 0..1 (a one-shot's volume scale is
// already applied); pitch 1 is normal speed.
struct AudioVoice {
  AudioSourceId source = 0;
  std::string_view sourceName;  // the source's object's name, during the call (recording, diagnostics)
  std::shared_ptr<AudioClip> clip;
  float volume = 1;
  float pitch = 1;
  bool loop = false;
};

// The sound device. Each source has one voice of its own (Play replaces what it
// played) and any number of fire-and-forget one-shots.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  // Starts the source's voice from the beginning of the clip.
  virtual void Play(const AudioVoice& voice) = 0;
  // Changes the volume, pitch or loop flag of the source's playing voice.
  virtual void Update(const AudioVoice& voice) = 0;
  // Silences the source's voice and its one-shots: a stopped source is quiet.
  virtual void Stop(AudioSourceId source) = 0;
  virtual void PlayOneShot(const AudioVoice& voice) = 0;
  // Whether the source's own voice is still sounding (one-shots do not count).
  virtual bool IsPlaying(AudioSourceId source) const = 0;
  // Seconds into the clip of the source's own voice (0 when it plays nothing).
  virtual float PlaybackTime(AudioSourceId source) const = 0;
  // The source is gone or switched off: silence its voice and its one-shots.
  virtual void Release(AudioSourceId source) = 0;
  // Once per frame with the real (unscaled) frame time: sound does not slow with the game.
  virtual void Advance(float realDt) = 0;
};
