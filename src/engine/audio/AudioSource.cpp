/*
 * Keeps a source's voice in the backend in step with its fields. Play and PlayOneShot build an
 * AudioVoice from the current settings and send it; Play also remembers it in sent_. Sync later
 * builds the voice afresh, compares it with sent_ and sends what differs. Without an engine or
 * audio system Backend is null, and the playback calls do nothing.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/render/MediaSystems.h"

REGISTER_COMPONENT(AudioSource);

AudioSource::AudioSource() {
  EnsureMediaSystems();
  if (Engine::Exists()) id_ = Engine::Get().System<AudioSystem>().Register(this);
}

void AudioSource::Describe(TypeBuilder<AudioSource>& t) {
  FIELD(t, clip);
  t.Field("volume", &AudioSource::volume_);
  FIELD(t, pitch);
  FIELD(t, loop);
  FIELD(t, playOnAwake);
  FIELD(t, music);
}

// Clamped again on reading, because Describe binds volume_ directly and a value set that way skips
// SetVolume.
float AudioSource::volume() const { return std::clamp(volume_, 0.0f, 1.0f); }
void AudioSource::SetVolume(float v) { volume_ = std::clamp(v, 0.0f, 1.0f); }

AudioBackend* AudioSource::Backend() const {
  auto* system = Engine::Exists() ? Engine::Get().FindSystem<AudioSystem>() : nullptr;
  return system ? &system->backend() : nullptr;
}

// The product is clamped before the player's volume applies: 0.8 with scale 2 gives 1, and a
// player setting of 50 makes it 0.5.
AudioVoice AudioSource::Voice(const std::shared_ptr<AudioClip>& c, float volumeScale) const {
  return {id_,   gameObject() ? std::string_view(gameObject()->name) : std::string_view(),
          c,     std::clamp(volume() * volumeScale, 0.0f, 1.0f) * PlayerVolume(),
          pitch, loop};
}

float AudioSource::PlayerVolume() const {
  if (!Engine::Exists()) return 1;
  const PlayerSettings& s = Engine::Get().playerSettings;
  return static_cast<float>(music ? s.musicVolume : s.effectsVolume) / 100.0f;
}

void AudioSource::Play() {
  AudioBackend* backend = Backend();
  if (!backend || !clip || !isActiveAndEnabled()) return;
  sent_ = Voice(clip, 1);
  backend->Play(sent_);
}

void AudioSource::Stop() {
  if (AudioBackend* backend = Backend()) backend->Stop(id_);
}

bool AudioSource::isPlaying() const {
  const AudioBackend* backend = Backend();
  return backend && backend->IsPlaying(id_);
}

float AudioSource::time() const {
  const AudioBackend* backend = Backend();
  return backend ? backend->PlaybackTime(id_) : 0.0f;
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
  AudioBackend* backend = Backend();
  if (!backend || !oneShot || !isActiveAndEnabled()) return;
  AudioVoice voice = Voice(oneShot, volumeScale);
  // Voice copies the source's loop flag, which must not carry over to a sound played once.
  voice.loop = false;
  backend->PlayOneShot(voice);
}

void AudioSource::Sync(AudioBackend& backend) {
  // A voice that has ended is left alone, so giving a finished source a new clip does not start
  // it.
  if (!backend.IsPlaying(id_)) return;
  const AudioVoice wanted = Voice(clip, 1);
  if (!wanted.clip) {
    backend.Stop(id_);
  } else if (wanted.clip != sent_.clip) {
    // Play carries the new volume, pitch and loop flag too, so no Update is needed.
    backend.Play(wanted);
  } else if (wanted.volume != sent_.volume || wanted.pitch != sent_.pitch || wanted.loop != sent_.loop) {
    backend.Update(wanted);
  }
  sent_ = wanted;
}

void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
  if (AudioBackend* backend = Backend()) backend->Release(id_);
}
