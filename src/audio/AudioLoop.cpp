#include "audio/AudioLoop.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collider.h"
#include "player/GameManager.h"
#include "player/NewPlayer.h"
#include "player/PlayerUI.h"

REGISTER_COMPONENT(AudioLoop);

namespace {
// The zone stays deaf this long after the scene starts.
constexpr float kListenDelay = 4;
}  // namespace

void AudioLoop::Describe(TypeBuilder<AudioLoop>& t) {
  FIELD(t, fadeSpeed);
  FIELD(t, volume);
  FIELD(t, sound);
  FIELD(t, loop);
  FIELD(t, autoPlay);
  FIELD(t, controlsTitle);
}

void AudioLoop::OnCreate() {
  Reset(false, sound);
  if (audioSource) audioSource->SetVolume(0);
  StartRoutine(ListenAfterDelay());
}

Routine AudioLoop::ListenAfterDelay() {
  co_await WaitSeconds{kListenDelay};
  if (auto* zone = GetComponent<BoxCollider2D>()) zone->SetEnabled(true);
}

void AudioLoop::Reset(bool play, std::shared_ptr<AudioClip> clip) {
  audioSource = GetComponent<AudioSource>();
  if (!audioSource) return;
  audioSource->clip = std::move(clip);
  if (!play) return;
  audioSource->Stop();
  audioSource->Play();
}

void AudioLoop::OnTick() {
  if (!audioSource) return;
  audioSource->loop = loop;
  const NewPlayer* hero = NewPlayer::Instance();
  // Death cuts every loop at once; fading would linger over the death effects.
  if (hero && hero->dead) {
    StopPlaying();
    return;
  }
  const float dt = Time::deltaTime();
  if (start || autoPlay)
    FadeIn(dt);
  else
    FadeOut(dt);
}

void AudioLoop::FadeIn(float dt) {
  if (!audioSource->isPlaying()) audioSource->Play();
  const float v = audioSource->volume();
  // Not capped at volume: a lowered target only stops the rise.
  if (v < volume) audioSource->SetVolume(v + fadeSpeed * dt);
}

void AudioLoop::FadeOut(float dt) {
  const float v = audioSource->volume();
  if (v > 0) audioSource->SetVolume(v - fadeSpeed * dt);
  if (audioSource->volume() <= 0) StopPlaying();
}

// Idle loops would otherwise send the device a stop on every tick.
void AudioLoop::StopPlaying() {
  if (audioSource->isPlaying()) audioSource->Stop();
}

bool AudioLoop::IsHero(const Collider* other) {
  const NewPlayer* hero = NewPlayer::Instance();
  return hero && other && other->gameObject() == hero->gameObject();
}

void AudioLoop::OnTriggerStay(Collider* other) {
  if (!IsHero(other) || start) return;
  // Once per arrival, not on every physics step inside the zone.
  if (controlsTitle) ShowTitle();
  start = true;
}

void AudioLoop::OnTriggerExit(Collider* other) {
  if (IsHero(other)) start = false;
}

void AudioLoop::ShowTitle() {
  const GameManager* manager = GameManager::Instance();
  PlayerUI* hud = manager ? manager->playerUI.get() : nullptr;
  if (hud && hud->animator) hud->animator->SetBool("showTitle", true);
}
