#include "engine/audio/HeadlessAudio.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"

namespace {
HeadlessAudio::Call Record(HeadlessAudio::Kind kind, const AudioVoice& v) {
  return {kind, v.source, v.sourceName, v.clip ? v.clip->path : std::string(), v.volume, v.pitch, v.loop};
}
}  // namespace

void HeadlessAudio::Play(const AudioVoice& voice) {
  calls_.push_back(Record(Kind::Play, voice));
  const double length = voice.clip ? voice.clip->length : 0.0;
  voices_[voice.source] = {length, length, voice.pitch, voice.loop};
}

void HeadlessAudio::Update(const AudioVoice& voice) {
  calls_.push_back(Record(Kind::Update, voice));
  if (auto it = voices_.find(voice.source); it != voices_.end()) {
    it->second.pitch = voice.pitch;
    it->second.loop = voice.loop;
  }
}

void HeadlessAudio::Stop(AudioSourceId source) {
  calls_.push_back({Kind::Stop, source, {}, {}, 0, 0, false});
  Silence(source);
}

void HeadlessAudio::Silence(AudioSourceId source) {
  voices_.erase(source);
  oneShots_.erase(source);
}

void HeadlessAudio::PlayOneShot(const AudioVoice& voice) {
  calls_.push_back(Record(Kind::OneShot, voice));
  const double length = voice.clip ? voice.clip->length : 0.0;
  oneShots_.insert({voice.source, {length, length, voice.pitch, false}});
}

int HeadlessAudio::OneShotsSounding(AudioSourceId source) const {
  return static_cast<int>(oneShots_.count(source));
}

bool HeadlessAudio::IsPlaying(AudioSourceId source) const {
  auto it = voices_.find(source);
  return it != voices_.end() && (it->second.loop || it->second.clipLeft > 0);
}

float HeadlessAudio::PlaybackTime(AudioSourceId source) const {
  auto it = voices_.find(source);
  return it == voices_.end() ? 0.0f : static_cast<float>(it->second.clipLength - it->second.clipLeft);
}

void HeadlessAudio::Release(AudioSourceId source) {
  calls_.push_back({Kind::Release, source, {}, {}, 0, 0, false});
  Silence(source);
}

namespace {
// The playhead moves through the clip at the pitch's speed; ended voices go.
template <class Voices>
void Age(Voices& voices, float realDt) {
  for (auto it = voices.begin(); it != voices.end();) {
    auto& v = it->second;
    v.clipLeft -= realDt * std::fabs(v.pitch);
    if (v.loop && v.clipLength > 0)
      while (v.clipLeft <= 0) v.clipLeft += v.clipLength;
    it = !v.loop && v.clipLeft <= 0 ? voices.erase(it) : std::next(it);
  }
}
}  // namespace

void HeadlessAudio::Advance(float realDt) {
  Age(voices_, realDt);
  Age(oneShots_, realDt);
}

int HeadlessAudio::Count(Kind kind, const std::string& clip, const std::string& sourceName) const {
  return static_cast<int>(std::count_if(calls_.begin(), calls_.end(), [&](const Call& c) {
    return c.kind == kind && c.clip == clip && (sourceName.empty() || c.sourceName == sourceName);
  }));
}
