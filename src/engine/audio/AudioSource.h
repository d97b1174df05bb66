#pragma once
#include <memory>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/ComponentRegistry.h"

// A sound emitter on an object: one clip of its own (Play, Stop, isPlaying) and any
// number of one-shots. Changing the clip, volume, pitch or loop flag of a playing
// source takes effect at the end of the frame: a new clip starts from its beginning
// and keeps playing. Switching the source off (or destroying it) silences it; with
// playOnAwake it starts its clip whenever it is switched on.
class AudioSource : public Component {
 public:
  AudioSource();
  static void Describe(TypeBuilder<AudioSource>& t);

  std::shared_ptr<AudioClip> clip;
  float pitch = 1;
  bool loop = false;
  bool playOnAwake = true;
  bool music = false;  // its loudness follows the player's music volume, else the effects volume

  float volume() const;
  void SetVolume(float v);  // kept within 0..1

  void Play();
  void Stop();
  bool isPlaying() const;
  // Seconds into the clip being played, as the sound device hears it.
  float time() const;
  // Plays a clip once over whatever the source is doing, at volume × volumeScale.
  void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1);

  AudioSourceId id() const { return id_; }
  // Sends changed settings of a playing source to the backend (the audio system calls it).
  void Sync(AudioBackend& backend);

  void OnEnable() override;
  void OnDisable() override;

 private:
  AudioVoice Voice(const std::shared_ptr<AudioClip>& c, float volumeScale) const;
  AudioBackend* Backend() const;
  float PlayerVolume() const;
  float volume_ = 1;
  AudioSourceId id_ = 0;
  AudioVoice sent_;  // what the backend plays for the source's own voice
};
