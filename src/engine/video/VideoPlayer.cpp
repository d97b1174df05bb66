/*
 * Turns game time into film pictures: Advance moves a clock, lifts it to the soundtrack's time if
 * that is ahead, and has the decoder run forward to the frame due. Opening waits for the first
 * Advance or Play, and a failure is remembered, so it is not tried again. While decoder_ is set
 * clip_ is set too, so code past a successful Open uses both unchecked.
 */
#include "engine/video/VideoPlayer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/audio/AudioSource.h"
#include "engine/content/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/MediaSystems.h"
#include "engine/video/VideoClip.h"
#include "engine/video/VideoFile.h"
#include "engine/video/VideoSystem.h"

REGISTER_COMPONENT(VideoPlayer);

namespace {
// A clock a hair short of a frame's start still shows that frame (float frame times).
constexpr double kFrameSlack = 1e-6;
}  // namespace

VideoPlayer::VideoPlayer() {
  EnsureMediaSystems();
  if (Engine::Exists()) Engine::Get().System<VideoSystem>().Add(this);
}

// Defined here, where VideoFile is a complete type, as the unique_ptr needs to delete it.
VideoPlayer::~VideoPlayer() = default;

void VideoPlayer::Describe(TypeBuilder<VideoPlayer>& t) {
  FIELD(t, file);
  FIELD(t, playOnAwake);
  FIELD(t, isLooping);
  t.Operation("Play", &VideoPlayer::Play);
  t.Operation("Stop", &VideoPlayer::Stop);
}

int64_t VideoPlayer::frameCount() const { return decoder_ ? clip_->frameCount : 0; }

// Points into the decoder, so the pointer dies with it and must not be kept across frames.
const VideoPicture* VideoPlayer::picture() const {
  return decoder_ && decoder_->pictureIndex() >= 0 ? &decoder_->picture() : nullptr;
}

// The film opens at the object's first frame, when its fields are all set.
void VideoPlayer::OnEnable() { starting_ = true; }

void VideoPlayer::OnDisable() {
  playing_ = false;
  starting_ = false;
}

void VideoPlayer::Play() {
  if (!Open()) return;
  decoder_->Rewind();
  clock_ = 0;
  frame_ = 0;
  playing_ = true;
  ShowDueFrame();
  // A first picture that failed to decode has cleared playing_ by now; the film must not go on as
  // sound alone.
  if (playing_) StartSoundtrack();
}

void VideoPlayer::Stop() {
  playing_ = false;
  auto* source = GetComponent<AudioSource>();
  if (source && clip_ && source->clip == clip_->soundtrack) source->Stop();
}

void VideoPlayer::Advance(float gameDt) {
  if (std::exchange(starting_, false)) {
    if (playOnAwake)
      Play();
    else
      Open();  // the frame count is known before playing
    // The gameDt of this call is not counted, so the film starts at clock 0.
    return;
  }
  if (!playing_) return;
  const int64_t count = clip_->frameCount;
  const double duration = static_cast<double>(count) / clip_->framesPerSecond;
  // The sound device keeps its own time: the picture catches up with it, never lags.
  clock_ = std::max(clock_ + gameDt, static_cast<double>(SoundtrackTime()));
  // At 10.02 s in a 10 s film the clock wraps to 0.02 s. The decoder only runs forward, so it is
  // rewound before the early frame is asked for.
  if (isLooping && clock_ >= duration) {
    clock_ = std::fmod(clock_, duration);
    decoder_->Rewind();
    StartSoundtrack();
  }
  // At 25 frames a second, 0.0799999999 s gives 1.9999999975, which the slack lifts to frame 2.
  frame_ = std::min(count, static_cast<int64_t>(std::floor(clock_ * clip_->framesPerSecond + kFrameSlack)));
  ShowDueFrame();
  if (frame_ >= count) playing_ = false;
}

bool VideoPlayer::Open() {
  if (failed_) return false;
  if (decoder_) return true;
  std::string error;
  clip_ = Assets::Get<VideoClip>(file, error);
  if (clip_ && clip_->frameCount <= 0) error = file + ": the film has no frames";
  if (clip_ && error.empty()) decoder_ = clip_->OpenFile(error);
  if (!decoder_) Fail(error);
  return decoder_ != nullptr;
}

void VideoPlayer::Fail(const std::string& error) {
  Log::Write("Cannot play the film on " + (gameObject() ? gameObject()->name : std::string("?")) + ": " +
             error);
  failed_ = true;
  playing_ = false;
  decoder_.reset();
  // Runs while clip_ is still held, as Stop compares the source's clip with this film's
  // soundtrack.
  Stop();
}

void VideoPlayer::ShowDueFrame() {
  const auto due = static_cast<int64_t>(std::floor(clock_ * clip_->framesPerSecond + kFrameSlack));
  std::string error;
  if (!decoder_->DecodeUpTo(due, error)) Fail(error);
}

void VideoPlayer::StartSoundtrack() {
  auto* source = GetComponent<AudioSource>();
  if (!source || !clip_->soundtrack) return;
  source->clip = clip_->soundtrack;
  source->loop = false;
  source->Play();
}

float VideoPlayer::SoundtrackTime() const {
  const auto* source = GetComponent<AudioSource>();
  // Zero lets the game clock win the max in Advance.
  if (!source || !clip_->soundtrack || source->clip != clip_->soundtrack || !source->isPlaying()) return 0;
  return source->time();
}
