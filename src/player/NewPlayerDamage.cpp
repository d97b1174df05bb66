// The hero's side of the hit protocol, its death and its revival at a checkpoint.
#include "engine/camera/CameraSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "player/GameManager.h"
#include "player/NewPlayer.h"

namespace {
constexpr float kHitTimeScale = 0.1f;
constexpr float kFreezeFrame = 0.007f;  // game seconds: about 0.07 s of real time at 0.1
constexpr float kDeathTimeScale = 0.6f;
constexpr float kDeathWait = 5;  // game seconds the world goes on before the cover
constexpr int kDeathParticles = 10;
constexpr float kHitShake = 100;
}  // namespace

void NewPlayer::Hit(int launchDirection, int hitPower) {
  if (frozen || recovering || pounding) return;
  StartRoutine(HurtEffect());
  Engine::Get().System<CameraSystem>().Shake(kHitShake, 1);
  if (animator) animator->SetTrigger("hurt");
  KnockBack(static_cast<float>(launchDirection) * launchPower.x, launchPower.y);
  // The hit that uses health up only leaves the hero at 0 or below; the next one kills.
  if (health <= 0)
    StartRoutine(Die());
  else
    health -= hitPower;
  GameManager* manager = GameManager::Instance();
  if (manager && manager->playerUI) manager->playerUI->HealthBarHurt();
}

Routine NewPlayer::HurtEffect() {
  PlayShared(hurtSound);
  Time::SetTimeScale(kHitTimeScale);
  co_await WaitSeconds{kFreezeFrame};
  Time::SetTimeScale(1);
  PlayNextHurtSound();
  Engine::Get().System<CameraSystem>().Shake(kHitShake, 1);
}

void NewPlayer::PlayNextHurtSound() {
  // An empty list plays nothing rather than reading past its end.
  const int count = static_cast<int>(hurtSounds.size());
  if (whichHurtSound >= 0 && whichHurtSound < count)
    PlayShared(hurtSounds[static_cast<size_t>(whichHurtSound)]);
  whichHurtSound = whichHurtSound < count - 1 ? whichHurtSound + 1 : 0;
}

// Owned by whoever starts it (a breakable that takes a hit); it touches no hero state,
// so it may outlive the hero.
Routine NewPlayer::FreezeFrameEffect() {
  Time::SetTimeScale(kHitTimeScale);
  co_await WaitSeconds{kFreezeFrame};
  Time::SetTimeScale(1);
}

Routine NewPlayer::Die() {
  dead = true;
  if (deathParticles) deathParticles->Emit(kDeathParticles);
  PlayShared(deathSound);
  Hide(true);
  Time::SetTimeScale(kDeathTimeScale);
  co_await WaitSeconds{kDeathWait};
  CoverScreen();
  Time::SetTimeScale(1);
}

// The cover's end revives the hero or reloads this scene.
void NewPlayer::CoverScreen() {
  GameManager* manager = GameManager::Instance();
  PlayerUI* hud = manager ? manager->playerUI.get() : nullptr;
  if (!hud) return;
  if (hud->animator) hud->animator->SetTrigger("coverScreen");
  hud->loadSceneName = Engine::Get().sceneName();
}

void NewPlayer::ResetLevel() {
  Freeze(true);
  dead = false;
  health = maxHealth;
  // The killing hit's "hurt" waited while the hero was hidden; it must not greet the revival.
  if (animator) animator->ResetTrigger("hurt");
  // The cabinet's opening places and reveals the hero; without one it stays hidden.
  if (spawnCabinet2) spawnCabinet2->SetTrigger("open");
}

void NewPlayer::FlashEffect() {
  if (animator) animator->SetTrigger("flash");
}
