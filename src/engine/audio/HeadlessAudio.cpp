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
  voices_.erase(source);
}

void HeadlessAudio::PlayOneShot(const AudioVoice& voice) { calls_.push_back(Record(Kind::OneShot, voice)); }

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
  voices_.erase(source);
}

void HeadlessAudio::Advance(float realDt) {
  // The playhead moves through the clip at the pitch's speed.
  for (auto it = voices_.begin(); it != voices_.end();) {
    Voice& v = it->second;
    v.clipLeft -= realDt * std::fabs(v.pitch);
    if (v.loop && v.clipLength > 0)
      while (v.clipLeft <= 0) v.clipLeft += v.clipLength;
    it = !v.loop && v.clipLeft <= 0 ? voices_.erase(it) : std::next(it);
  }
}

int HeadlessAudio::Count(Kind kind, const std::string& clip, const std::string& sourceName) const {
  return static_cast<int>(std::count_if(calls_.begin(), calls_.end(), [&](const Call& c) {
    return c.kind == kind && c.clip == clip && (sourceName.empty() || c.sourceName == sourceName);
  }));
}
