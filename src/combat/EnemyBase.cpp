#include "combat/EnemyBase.h"

#include "combat/Drone.h"
#include "combat/Instantiator.h"
#include "combat/Zombie.h"
#include "engine/camera/CameraSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "player/NewPlayer.h"

REGISTER_COMPONENT(EnemyBase);

namespace {
void ShakeCamera(float power) { Engine::Get().System<CameraSystem>().Shake(power, 1); }

bool HeroPounding() {
  auto* hero = NewPlayer::Instance();
  return hero && hero->pounding;
}

// A pounding hero bounces off whatever it hits or kills.
void BounceHeroOffPound() {
  if (HeroPounding()) NewPlayer::Instance()->PoundEffect();
}
}  // namespace

void EnemyBase::Describe(TypeBuilder<EnemyBase>& t) {
  FIELD(t, health);
  FIELD(t, deathParticles);
  FIELD(t, hitSound);
  FIELD(t, animator);
  FIELD(t, isBomb);
  FIELD(t, instantiator);
  FIELD(t, requirePound);
  t.Operation("Die", &EnemyBase::Die);
}

void EnemyBase::OnCreate() {
  audioSource = GetComponent<AudioSource>();
  if (animator) animator->SetBool("bomb", isBomb);
}

void EnemyBase::OnTick() {
  // A hit only lowers health: the death comes on the next tick.
  if (health <= 0) Die();
}

Routine EnemyBase::Hit(int launchDirection, int hitPower) {
  if (!AcceptsHit()) co_return;
  ShakeCamera(100);
  health -= hitPower;
  if (animator) animator->SetTrigger("hurt");
  if (audioSource) {
    audioSource->pitch = 1;
    audioSource->PlayOneShot(hitSound);
  }
  BounceHeroOffPound();
  if (auto* zombie = GetComponent<Zombie>()) KnockBack(*zombie, launchDirection);
  if (auto* drone = GetComponent<Drone>()) KnockBack(*drone, launchDirection);
  Time::SetTimeScale(1);
  co_await WaitSeconds{0.01f};
  // Only the clock from here on: the enemy may be gone by now.
  Time::SetTimeScale(1);
}

bool EnemyBase::AcceptsHit() const {
  if (gameObject()->destroyPending()) return false;  // already dead this frame
  const auto* zombie = GetComponent<Zombie>();
  const auto* drone = GetComponent<Drone>();
  const bool controllerReady = (zombie && !zombie->recovering) || (drone && !drone->recovering);
  return controllerReady && (!requirePound || HeroPounding());
}

void EnemyBase::KnockBack(Zombie& zombie, int launchDirection) const {
  zombie.KnockBack(static_cast<float>(launchDirection) * zombie.launchPower / 5, zombie.launchPower);
  zombie.directionSmooth = zombie.direction = static_cast<float>(launchDirection);
}

// Throws the drone away from the attacker and up; hitting a drone also gives the hero a
// fresh window in which it ignores hits.
void EnemyBase::KnockBack(Drone& drone, int launchDirection) const {
  if (auto* hero = NewPlayer::Instance()) hero->StartRecovery();
  const float thrownX = static_cast<float>(launchDirection * 5);
  drone.speedSmooth.x = drone.speed.x = thrownX;
  drone.speedSmooth.y = drone.speed.y = 4;
  drone.recoveryCounter = 0;
  drone.recovering = true;
}

void EnemyBase::Die() {
  // Two killers in one frame (a bomb on the hero and the ground) still make one death.
  if (gameObject()->destroyPending()) return;
  BounceHeroOffPound();
  ShakeCamera(200);
  health = 0;
  ReleaseDeathParticles();
  if (instantiator) instantiator->InstantiateObjects();
  Time::SetTimeScale(1);
  Engine::Get().Destroy(gameObject());
}

void EnemyBase::ReleaseDeathParticles() {
  if (!deathParticles) return;
  deathParticles->SetActive(true);
  // Moved up so that it outlives the enemy it was part of.
  deathParticles->transform().SetParent(transform().parent());
}
