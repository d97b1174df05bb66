// The hero's punch, ground pound and flamethrower.
#include "engine/camera/CameraSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "player/GameManager.h"
#include "player/NewPlayer.h"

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
  // The zone burns only while the flame is out with fuel: once put away (or frozen, or
  // empty) it must not go on hurting whatever stands in front of the hero.
  const bool burning = shooting && ammo > 0;
  if (flameHit && flameHit->enabled() != burning) flameHit->SetEnabled(burning);
  if (!shooting) return;
  if (burning && flameParticles) flameParticles->Emit(flameParticleEmitAmount);
  AudioSource* flame = flameParticlesAudioSource.get();
  const Clip& clip = burning ? flameSound : outOfAmmoSound;
  if (flame && flame->clip != clip) flame->clip = clip;
}

void NewPlayer::PunchEffect() { StrikeEffect(punchSound); }

void NewPlayer::ClapEffect() { StrikeEffect(clapSound); }

void NewPlayer::StrikeEffect(const Clip& clip) {
  PlayShared(clip);
  Engine::Get().System<CameraSystem>().Shake(100, 1);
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
  Engine::Get().System<CameraSystem>().Shake(200, 1);
  pounding = false;
  recoveryCounter = 0;
  recovering = true;
}
