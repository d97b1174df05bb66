/*
 * Turns playback calls into bookkeeping: a call is logged first, then applied to lists of voices
 * whose remaining clip time Advance counts down. A source has at most one entry in voices_, but
 * may have several in oneShots_. The playing queries read the voices while Count reads the log, so
 * clearing the log leaves playback state alone.
 */
#include "engine/audio/HeadlessAudio.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"

namespace {
constexpr size_t kNameBlock = 1 << 14;  // characters
constexpr size_t kVoices = 256;
}  // namespace

HeadlessAudio::HeadlessAudio() {
  calls_.reserve(kKeptCalls);
  voices_.reserve(kVoices);
  oneShots_.reserve(kVoices);
  names_.reserve(1024);
  nameStore_.emplace_front().reserve(kNameBlock);
}

std::string_view HeadlessAudio::Keep(std::string_view name) {
  if (name.empty()) return {};
  if (auto it = std::find(names_.begin(), names_.end(), name); it != names_.end()) return *it;
  std::string* block = &nameStore_.front();
  // Append only within the reserved capacity: growing the string would move its characters and
  // leave the views in names_ and calls_ dangling. If the capacity is 16384 and 16380 are used, a
  // 10-character name opens a new block.
  if (block->size() + name.size() > block->capacity()) {
    block = &nameStore_.emplace_front();
    block->reserve(std::max(kNameBlock, name.size()));
  }
  const size_t at = block->size();
  block->append(name);
  return names_.emplace_back(block->data() + at, name.size());
}

void HeadlessAudio::Record(Kind kind, const AudioVoice& v) {
  Record({kind, v.source, Keep(v.sourceName),
          Keep(v.clip ? std::string_view(v.clip->path) : std::string_view()), v.volume, v.pitch, v.loop});
}

void HeadlessAudio::Record(const Call& call) {
  // Dropping 8192 calls at once means the costly shift of the rest happens once per 8192 calls,
  // not on each call to a full log.
  if (calls_.size() == kKeptCalls) calls_.erase(calls_.begin(), calls_.begin() + kKeptCalls / 2);
  calls_.push_back(call);
}

HeadlessAudio::Voice* HeadlessAudio::Find(AudioSourceId source) {
  auto it = std::find_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.source == source; });
  return it == voices_.end() ? nullptr : &*it;
}
const HeadlessAudio::Voice* HeadlessAudio::Find(AudioSourceId source) const {
  return const_cast<HeadlessAudio*>(this)->Find(source);
}

void HeadlessAudio::Play(const AudioVoice& voice) {
  Record(Kind::Play, voice);
  const double length = voice.clip ? voice.clip->length : 0.0;
  const Voice playing{voice.source, length, length, voice.pitch, voice.loop};
  // Playing again replaces the source's voice and restarts its clip from the beginning.
  if (Voice* v = Find(voice.source))
    *v = playing;
  else
    voices_.push_back(playing);
}

void HeadlessAudio::Update(const AudioVoice& voice) {
  Record(Kind::Update, voice);
  // The remaining time is left alone, so the playhead does not jump. A source without a voice is
  // only logged.
  if (Voice* v = Find(voice.source)) {
    v->pitch = voice.pitch;
    v->loop = voice.loop;
  }
}

void HeadlessAudio::Stop(AudioSourceId source) {
  Record({Kind::Stop, source, {}, {}, 0, 0, false});
  Silence(source);
}

void HeadlessAudio::Silence(AudioSourceId source) {
  auto of = [&](const Voice& v) { return v.source == source; };
  std::erase_if(voices_, of);
  std::erase_if(oneShots_, of);
}

void HeadlessAudio::PlayOneShot(const AudioVoice& voice) {
  Record(Kind::OneShot, voice);
  const double length = voice.clip ? voice.clip->length : 0.0;
  oneShots_.push_back({voice.source, length, length, voice.pitch, false});
}

int HeadlessAudio::OneShotsSounding(AudioSourceId source) const {
  return static_cast<int>(
      std::count_if(oneShots_.begin(), oneShots_.end(), [&](const Voice& v) { return v.source == source; }));
}

bool HeadlessAudio::IsPlaying(AudioSourceId source) const {
  const Voice* v = Find(source);
  return v && (v->loop || v->clipLeft > 0);
}

float HeadlessAudio::PlaybackTime(AudioSourceId source) const {
  const Voice* v = Find(source);
  return v ? static_cast<float>(v->clipLength - v->clipLeft) : 0.0f;
}

void HeadlessAudio::Release(AudioSourceId source) {
  Record({Kind::Release, source, {}, {}, 0, 0, false});
  Silence(source);
}

// The playhead moves through the clip at the pitch's speed; ended voices go.
void HeadlessAudio::Advance(float realDt) {
  for (auto* voices : {&voices_, &oneShots_})
    std::erase_if(*voices, [&](Voice& v) {
      // A 2 s clip at pitch 2 loses 1 s over a 0.5 s step. The sign of the pitch is dropped, and
      // pitch 0 holds the playhead still.
      v.clipLeft -= realDt * std::fabs(v.pitch);
      // With length 2 and 0.5 left, a step of 1 gives -0.5, which wraps to 1.5. The length check
      // keeps a clip of zero length from looping here forever.
      if (v.loop && v.clipLength > 0)
        while (v.clipLeft <= 0) v.clipLeft += v.clipLength;
      return !v.loop && v.clipLeft <= 0;
    });
}

// An empty clip matches only calls logged without a clip path, while an empty source name matches
// every source.
int HeadlessAudio::Count(Kind kind, std::string_view clip, std::string_view sourceName) const {
  return static_cast<int>(std::count_if(calls_.begin(), calls_.end(), [&](const Call& c) {
    return c.kind == kind && c.clip == clip && (sourceName.empty() || c.sourceName == sourceName);
  }));
}
