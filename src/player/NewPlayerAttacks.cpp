// The hero's punch, ground pound and flamethrower.
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "items/GameManager.h"
#include "player/NewPlayer.h"
#include "scenery/CameraEffects.h"

namespace {
constexpr float kFuelPerSecond = 20;
constexpr float kPoundTimeScale = 0.6f;
constexpr float kPoundSlowMotion = 0.5f;  // game seconds
}  // namespace

void NewPlayer::Shoot(bool equip) {
  GameManager* manager = GameManager::Instance();
  if (!manager || !manager->HasItem("flamethrower")) return;
  if (equip == shooting) return;
  if (animator) animator->SetBool("shooting", equip);
  if (equip) {
    PlayShared(equipSound);
    if (flameParticlesAudioSource) flameParticlesAudioSource->Play();
  } else {
    if (flameParticlesAudioSource) flameParticlesAudioSource->Stop();
    PlayShared(holsterSound);
  }
  shooting = equip;
}

void NewPlayer::DrainFuel(float dt) {
  if (shooting) BurnFuel(dt);
}

void NewPlayer::BurnFuel(float dt) {
  // Fuel may end slightly below zero.
  if (ammo > 0) ammo -= kFuelPerSecond * dt;
}

void NewPlayer::SubtractAmmo() { BurnFuel(Time::deltaTime()); }

void NewPlayer::FlameStep() {
  AudioSource* flame = flameParticlesAudioSource.get();
  if (ammo > 0) {
    if (flameParticles) flameParticles->Emit(flameParticleEmitAmount);
    SwitchFlame(flame, flameSound, true);
  } else {
    SwitchFlame(flame, outOfAmmoSound, false);
  }
}

void NewPlayer::SwitchFlame(AudioSource* flame, const Clip& clip, bool zoneOn) {
  // The zone follows the clip's changes only, so it stays as it is once the clip is right.
  if (!flame || flame->clip == clip) return;
  if (flameHit) flameHit->SetEnabled(zoneOn);
  flame->clip = clip;
}

void NewPlayer::PunchEffect() { StrikeEffect(punchSound); }

void NewPlayer::ClapEffect() { StrikeEffect(clapSound); }

void NewPlayer::StrikeEffect(const Clip& clip) {
  PlayShared(clip);
  if (cameraEffect) cameraEffect->Shake(100, 1);
}

Routine NewPlayer::ActivatePound() {
  if (pounding) co_return;
  if (animator) animator->SetBool("pounded", false);
  // A hero already rising keeps its velocity; otherwise a small hop.
  if (velocity.y <= 0) velocity.y = launchPower.y * 0.5f;
  if (!poundActivationSounds.empty())
    PlayShared(poundActivationSounds[Random::Range(0, static_cast<int>(poundActivationSounds.size()))]);
  pounding = true;
  Time::SetTimeScale(kPoundTimeScale);
  co_await WaitSeconds{kPoundSlowMotion};
  Time::SetTimeScale(1);
}

void NewPlayer::PoundEffect() {
  if (!pounding) return;
  velocity.y = jumpTakeOffSpeed / 1.4f;
  if (animator) {
    animator->ResetTrigger("attack");
    animator->SetBool("pounded", true);
  }
  PlayShared(poundSound);
  if (cameraEffect) cameraEffect->Shake(200, 1);
  pounding = false;
  recoveryCounter = 0;
  recovering = true;
}
