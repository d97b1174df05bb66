#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

// Plays nothing: records every call and keeps each voice's (and one-shot's) playing
// state by its clip's length, its pitch and the real time that passes, so a non-looping
// voice stops when its clip would have ended.
class HeadlessAudio : public AudioBackend {
 public:
  enum class Kind { Play, Update, Stop, OneShot, Release };
  struct Call {
    Kind kind;
    AudioSourceId source;
    std::string sourceName;
    std::string clip;  // content path; empty for calls without a clip
    float volume = 0, pitch = 0;
    bool loop = false;
  };

  void Play(const AudioVoice& voice) override;
  void Update(const AudioVoice& voice) override;
  void Stop(AudioSourceId source) override;
  void PlayOneShot(const AudioVoice& voice) override;
  bool IsPlaying(AudioSourceId source) const override;
  float PlaybackTime(AudioSourceId source) const override;
  void Release(AudioSourceId source) override;
  void Advance(float realDt) override;

  const std::vector<Call>& calls() const { return calls_; }
  // One-shots of the source still sounding.
  int OneShotsSounding(AudioSourceId source) const;
  // Calls of that kind with that clip, on objects of that name when one is given.
  int Count(Kind kind, const std::string& clip, const std::string& sourceName = {}) const;
  void Clear() { calls_.clear(); }

 private:
  struct Voice {
    double clipLength = 0;
    double clipLeft = 0;  // seconds of the clip still to play
    float pitch = 1;
    bool loop = false;
  };
  void Silence(AudioSourceId source);
  std::vector<Call> calls_;
  std::map<AudioSourceId, Voice> voices_;
  std::multimap<AudioSourceId, Voice> oneShots_;
};
