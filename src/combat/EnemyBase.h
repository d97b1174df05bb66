#pragma once
#include <memory>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

class Drone;
class Instantiator;
class Zombie;

// What every enemy carries: its hit points, the acceptance of hits from attack zones,
// the knock-back written into the movement controller beside it, and its death.
class EnemyBase : public Behaviour {
 public:
  Ref<AudioSource> audioSource;
  int health = 3;
  Ref<GameObject> deathParticles;
  std::shared_ptr<AudioClip> hitSound;
  Ref<Animator> animator;
  bool isBomb = false;
  Ref<Instantiator> instantiator;
  bool requirePound = false;

  static void Describe(TypeBuilder<EnemyBase>& t);

  void OnCreate() override;
  void OnTick() override;

  // Started by an attack zone, which owns the sequence.
  Routine Hit(int launchDirection, int hitPower);
  void Die();

 private:
  bool AcceptsHit() const;
  void KnockBack(Zombie& zombie, int launchDirection) const;
  void KnockBack(Drone& drone, int launchDirection) const;
  void ReleaseDeathParticles();
};
