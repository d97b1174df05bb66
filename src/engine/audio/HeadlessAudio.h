#pragma once
#include <forward_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioBackend.h"

// Plays nothing: records the calls (the latest kKeptCalls of them) and keeps each voice's
// (and one-shot's) playing state by its clip's length, its pitch and the real time that
// passes, so a non-looping voice stops when its clip would have ended. Room for the record,
// the names it mentions and the sounding voices is set aside up front: playing allocates
// nothing, and a long headless run keeps a bounded record.
class HeadlessAudio : public AudioBackend {
 public:
  enum class Kind { Play, Update, Stop, OneShot, Release };
  struct Call {
    Kind kind;
    AudioSourceId source;
    std::string_view sourceName;
    std::string_view clip;  // content path; empty for calls without a clip
    float volume = 0, pitch = 0;
    bool loop = false;
  };
  static constexpr size_t kKeptCalls = 1 << 14;

  HeadlessAudio();
  void Play(const AudioVoice& voice) override;
  void Update(const AudioVoice& voice) override;
  void Stop(AudioSourceId source) override;
  void PlayOneShot(const AudioVoice& voice) override;
  bool IsPlaying(AudioSourceId source) const override;
  float PlaybackTime(AudioSourceId source) const override;
  void Release(AudioSourceId source) override;
  void Advance(float realDt) override;

  // Oldest first; when the record is full its older half goes.
  const std::vector<Call>& calls() const { return calls_; }
  // One-shots of the source still sounding.
  int OneShotsSounding(AudioSourceId source) const;
  // Calls of that kind with that clip, on objects of that name when one is given.
  int Count(Kind kind, std::string_view clip, std::string_view sourceName = {}) const;
  void Clear() { calls_.clear(); }

 private:
  struct Voice {
    AudioSourceId source = 0;
    double clipLength = 0;
    double clipLeft = 0;  // seconds of the clip still to play
    float pitch = 1;
    bool loop = false;
  };
  void Record(Kind kind, const AudioVoice& voice);
  void Record(const Call& call);
  // The name kept for as long as the backend lives (each name once).
  std::string_view Keep(std::string_view name);
  void Silence(AudioSourceId source);
  Voice* Find(AudioSourceId source);
  const Voice* Find(AudioSourceId source) const;

  std::vector<Call> calls_;
  std::vector<Voice> voices_;    // each source's own voice
  std::vector<Voice> oneShots_;  // any number a source
  std::vector<std::string_view> names_;
  std::forward_list<std::string> nameStore_;  // blocks that never move once made
};
