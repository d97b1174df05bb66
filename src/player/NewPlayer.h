#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Vec.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsQuery.h"
#include "engine/render/ParticleEmitter.h"
#include "physics/PhysicsObject.h"

// The hero: reads the input every frame tick and turns it into movement, jumps and
// attacks. Created hidden and frozen; the spawn cabinet's animation reveals it.
class NewPlayer : public PhysicsObject {
 public:
  using Clip = std::shared_ptr<AudioClip>;

  Ref<AudioSource> audioSource;
  Vec3 origLocalScale{0, 0, 0};
  bool frozen = false;
  bool dead = false;
  bool shooting = false;
  int health = 0;
  int maxHealth = 0;
  float ammo = 0;
  int maxAmmo = 0;
  Ref<ParticleEmitter> deathParticles;
  Ref<ParticleEmitter> jumpParticles;
  Ref<ParticleEmitter> flameParticles;
  Ref<AudioSource> flameParticlesAudioSource;
  float fallForgiveness = 0;
  float fallForgivenessMax = 0.2f;
  Ref<Collider> flameHit;
  int flameParticleEmitAmount = 0;
  Vec2 launchPower{0, 0};
  Ref<GameObject> attackHit;
  float maxSpeed = 7;
  float jumpTakeOffSpeed = 7;
  Clip jumpSound;
  Clip punchSound, clapSound;
  Clip landSound;
  Clip poundSound;
  Clip equipSound, holsterSound, outOfAmmoSound, flameSound;
  Ref<Animator> spawnCabinet1, spawnCabinet2;
  std::vector<Clip> poundActivationSounds;
  Clip deathSound;
  int whichHurtSound = 0;
  Clip hurtSound;
  std::vector<Clip> hurtSounds;
  float launchRecovery = 0;
  Ref<GameObject> graphic;
  Ref<Animator> animator;
  bool jumping = false;
  bool pounding = false;
  RayHit ground;
  std::vector<std::string> cheatItems;
  Ref<GameObject> pauseMenu;

  NewPlayer() { launch = 1; }  // cleared when creation hides the hero
  static void Describe(TypeBuilder<NewPlayer>& t);

  // The remembered hero, found again once the remembered one is gone; none without a hero.
  static NewPlayer* Instance();

  void OnCreate() override;  // replaces the body's own creation step
  void ComputeVelocity() override;

  void Jump(float jumpMultiplier);
  void PlayJumpSound();
  void JumpEffect();
  void LandEffect();
  void Freeze(bool freeze);
  void Hide(bool hide);
  void SetUpCheatItems();

  void PlayStepSound();

  // Attacks (NewPlayerAttacks.cpp).
  void Shoot(bool equip);
  void SubtractAmmo();
  void PunchEffect();
  void ClapEffect();
  Routine ActivatePound();
  void PoundEffect();

  // Damage (NewPlayerDamage.cpp): the receiving side of the hit zones, death and revival.
  void Hit(int launchDirection, int hitPower);
  Routine HurtEffect();
  Routine FreezeFrameEffect();
  Routine Die();
  void ResetLevel();  // revives the hero in place, at the second spawn cabinet
  void FlashEffect();

 private:
  void SaveSceneIndex();
  void FindSpawnCabinets();
  void CastGroundRay();
  void OpenPauseMenu();
  void SteerFromInput(float dt);
  void FaceDirection(float move);
  void ReadAttackInput();
  void UpdateGroundedFlag(float dt);
  void FeedAnimator();
  void PlayShared(const Clip& clip, float volumeScale = 1);
  void DrainFuel(float dt);
  void BurnFuel(float dt);
  void FlameStep();
  void StrikeEffect(const Clip& clip);
  void PlayNextHurtSound();
  void CoverScreen();

  static Ref<NewPlayer> instance;
};
