/*
 * Turns play, update and stop calls into OpenAL calls. Play sends a short clip through Buffer to
 * the source's own voice and a streaming one to PlayStream, which fills the first buffers with
 * Queue. After that Refill, called from Advance, keeps the stream fed, so the sound breaks off if
 * Advance stays away longer than the second that is queued. Voices and streams share their source
 * ids, and starting one kind silences the other.
 */
#include "engine/sdl/DesktopAudio.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace {
constexpr size_t kOneShotVoices = 16;
// A streamed buffer holds a quarter of a second: four of them ride out a slow frame.
constexpr int kPiecesPerSecond = 4;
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
  // The device may give fewer sources than asked for, and the pool keeps what it got. With none,
  // FreePoolVoice returns null and one-shots are dropped.
  for (size_t i = 0; i < kOneShotVoices; ++i) {
    PoolVoice voice;
    alGenSources(1, &voice.source);
    if (alGetError() != AL_NO_ERROR) break;
    audio->pool_.push_back(voice);
  }
  return audio;
}

DesktopAudio::~DesktopAudio() {
  // Sources go before buffers, since OpenAL refuses to delete a buffer still attached to a source.
  // The context goes after both, once it is no longer current.
  for (auto& [id, stream] : streams_) {
    alDeleteSources(1, &stream.source);
    alDeleteBuffers(static_cast<ALsizei>(kStreamBuffers), stream.buffers.data());
  }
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
  // The entry is made before the clip is tried, so a clip that fails stays in the map as 0: later
  // plays return at the lookup and neither decode nor log again.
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

// A pitch of 0 comes out as 0.05, a volume of 1.5 as 1. Looping follows the voice, so streams and
// one-shots turn it off again after this call.
void DesktopAudio::Configure(ALuint source, const AudioVoice& voice) {
  alSourcef(source, AL_GAIN, std::clamp(voice.volume, 0.0f, 1.0f));
  alSourcef(source, AL_PITCH, std::clamp(voice.pitch, kLowestPitch, kHighestPitch));
  alSourcei(source, AL_LOOPING, voice.loop ? AL_TRUE : AL_FALSE);
}

void DesktopAudio::Play(const AudioVoice& voice) {
  if (voice.clip && voice.clip->Streams()) return PlayStream(voice);
  EndStream(voice.source);
  const ALuint buffer = Buffer(voice.clip);
  const ALuint source = buffer ? OwnSource(voice.source) : 0;
  if (!source) return;
  // OpenAL rejects a new buffer on a source that is playing or paused, so the stop comes first.
  alSourceStop(source);
  alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
  Configure(source, voice);
  alSourcePlay(source);
}

void DesktopAudio::PlayStream(const AudioVoice& voice) {
  if (auto it = voices_.find(voice.source); it != voices_.end()) alSourceStop(it->second);
  Stream& stream = streams_[voice.source];
  if (!stream.source) {
    alGenSources(1, &stream.source);
    alGenBuffers(static_cast<ALsizei>(kStreamBuffers), stream.buffers.data());
    alSourcei(stream.source, AL_SOURCE_RELATIVE, AL_TRUE);
  }
  alSourceStop(stream.source);
  alSourcei(stream.source, AL_BUFFER, 0);  // unqueues whatever played before
  stream.queued.clear();
  stream.clip = voice.clip;
  stream.decoder = voice.clip->OpenStream();
  stream.loop = voice.loop;
  stream.ended = !stream.decoder;
  stream.playedFrames = 0;
  Configure(stream.source, voice);
  alSourcei(stream.source, AL_LOOPING, AL_FALSE);  // the stream loops by rewinding
  for (ALuint buffer : stream.buffers)
    if (!Queue(stream, buffer)) break;
  if (!stream.queued.empty()) alSourcePlay(stream.source);
}

bool DesktopAudio::Queue(Stream& stream, ALuint buffer) {
  if (stream.ended) return false;
  const AudioClip& clip = *stream.clip;
  // At 44100 Hz a piece is 11025 frames, 22050 samples in stereo; the floor of 1 keeps a rate
  // under 4 from asking for nothing.
  const size_t want = static_cast<size_t>(std::max(1, clip.sampleRate / kPiecesPerSecond));
  const size_t channels = static_cast<size_t>(stream.decoder->channels());
  piece_.resize(want * channels);
  size_t got = 0;
  bool rewound = false;
  // A looping clip is read across its end: with 5000 frames left of 11025 wanted, it reads 5000,
  // gets 0, rewinds and takes 6025 from the start. Without looping the last piece is shorter and
  // is still queued.
  while (got < want) {
    const size_t n = stream.decoder->Read(piece_.data() + got * channels, want - got);
    if (n > 0) {
      got += n;
      rewound = false;
    } else if (stream.loop && !rewound) {
      stream.decoder->Rewind();
      rewound = true;  // a stream that gives nothing from its start ends
    } else {
      stream.ended = true;
      break;
    }
  }
  if (got == 0 || (channels != 1 && channels != 2)) return false;
  alBufferData(buffer, channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, piece_.data(),
               static_cast<ALsizei>(got * channels * sizeof(int16_t)), clip.sampleRate);
  alSourceQueueBuffers(stream.source, 1, &buffer);
  stream.queued.push_back(got);
  return true;
}

void DesktopAudio::Refill(Stream& stream) {
  ALint processed = 0;
  alGetSourcei(stream.source, AL_BUFFERS_PROCESSED, &processed);
  // OpenAL hands buffers back in the order they were queued, so the front of the list is the
  // length of the one just taken off.
  for (; processed > 0 && !stream.queued.empty(); --processed) {
    ALuint buffer = 0;
    alSourceUnqueueBuffers(stream.source, 1, &buffer);
    stream.playedFrames += static_cast<int64_t>(stream.queued.front());
    stream.queued.pop_front();
    // When Queue has nothing left the buffer stays off the source, and the list shrinks until it
    // is empty, which is how IsPlaying sees the stream's end.
    Queue(stream, buffer);
  }
  // A frame slower than the queued sound lets the source run dry: it goes on.
  if (!stream.queued.empty() && !Playing(stream.source)) alSourcePlay(stream.source);
}

// Silences the stream but keeps its source and buffers for the next PlayStream; Release frees
// them. The empty list makes IsPlaying stop counting the stream and keeps Refill from starting it
// again.
void DesktopAudio::EndStream(AudioSourceId source) {
  auto it = streams_.find(source);
  if (it == streams_.end()) return;
  alSourceStop(it->second.source);
  alSourcei(it->second.source, AL_BUFFER, 0);
  it->second.queued.clear();
  it->second.ended = true;
}

void DesktopAudio::Update(const AudioVoice& voice) {
  if (auto it = voices_.find(voice.source); it != voices_.end()) Configure(it->second, voice);
  if (auto it = streams_.find(voice.source); it != streams_.end()) {
    Configure(it->second.source, voice);
    // A looping source does not mark its buffers as processed, so Refill would get none back. The
    // flag below acts instead, when Queue next reaches the clip's end.
    alSourcei(it->second.source, AL_LOOPING, AL_FALSE);
    it->second.loop = voice.loop;
  }
}

void DesktopAudio::Stop(AudioSourceId source) {
  if (auto it = voices_.find(source); it != voices_.end()) alSourceStop(it->second);
  EndStream(source);
  StopOneShots(source);
}

void DesktopAudio::StopOneShots(AudioSourceId source) {
  // A slot keeps its owner after its sound ends, until another one-shot takes it over; from then
  // on the former owner cannot stop it.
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
  // The queue decides, not the AL state: a stream that ran dry in a slow frame still has buffers
  // queued and counts as playing until Refill restarts it.
  if (auto s = streams_.find(source); s != streams_.end() && !s->second.queued.empty()) return true;
  auto it = voices_.find(source);
  return it != voices_.end() && Playing(it->second);
}

float DesktopAudio::PlaybackTime(AudioSourceId source) const {
  if (auto s = streams_.find(source); s != streams_.end() && !s->second.queued.empty()) {
    const Stream& stream = s->second;
    ALint offset = 0;  // sample frames into the oldest queued buffer
    alGetSourcei(stream.source, AL_SAMPLE_OFFSET, &offset);
    const int rate = stream.clip->sampleRate;
    const auto total = static_cast<int64_t>(stream.clip->length * static_cast<float>(rate));
    // The played count keeps growing over loops, so the remainder gives the place in the clip: for
    // 10 seconds at 44100 Hz, frame 463050 less 441000 is 22050, or 0.5 seconds. A total of 0
    // skips the remainder.
    const int64_t frames = stream.playedFrames + offset;
    return static_cast<float>(total > 0 ? frames % total : frames) / static_cast<float>(rate);
  }
  auto it = voices_.find(source);
  ALfloat seconds = 0;
  if (it != voices_.end()) alGetSourcef(it->second, AL_SEC_OFFSET, &seconds);
  return seconds;
}

void DesktopAudio::Release(AudioSourceId source) {
  if (auto s = streams_.find(source); s != streams_.end()) {
    alSourceStop(s->second.source);
    alDeleteSources(1, &s->second.source);
    alDeleteBuffers(static_cast<ALsizei>(kStreamBuffers), s->second.buffers.data());
    streams_.erase(s);
  }
  if (auto it = voices_.find(source); it != voices_.end()) {
    alSourceStop(it->second);
    alDeleteSources(1, &it->second);
    voices_.erase(it);
  }
  // One-shots are only stopped, as their sources belong to the pool.
  StopOneShots(source);
}

// OpenAL mixes on its own thread; only the streams need their next pieces.
void DesktopAudio::Advance(float) {
  for (auto& [id, stream] : streams_) Refill(stream);
}
