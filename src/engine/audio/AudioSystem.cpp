/*
 * Gives each registered source a rising id and, in the audio phase, lets active sources sync
 * before the backend's clock moves.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/HeadlessAudio.h"
#include "engine/core/Time.h"

AudioSystem::AudioSystem() : backend_(std::make_unique<HeadlessAudio>()) {}

AudioSystem::~AudioSystem() = default;

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
  // A null backend is ignored, so backend_ stays set and can be dereferenced unchecked.
  if (backend) backend_ = std::move(backend);
}

AudioSourceId AudioSystem::Register(AudioSource* source) {
  sources_.Add(source);
  return nextId_++;
}

void AudioSystem::RunPhase(FramePhase phase, float) {
  if (phase != FramePhase::Audio) return;
  sources_.ForEach([&](AudioSource& s) {
    if (s.isActiveAndEnabled()) s.Sync(*backend_);
  });
  backend_->Advance(Time::unscaledDeltaTime());
}
