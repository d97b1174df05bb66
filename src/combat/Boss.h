#pragma once
#include <memory>
#include <vector>

#include "audio/AudioLoop.h"
#include "combat/Breakable.h"
#include "dialogue/DialogueTrigger.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Template.h"
#include "engine/core/Vec.h"
#include "engine/render/ParticleEmitter.h"

class NewPlayer;

// The boss ship. It hovers above the hero moving its transform parent, arms its guns
// and fires them in cycles, drops bombs from its cannon once badly damaged and calls in
// enemy groups as its health falls. It cannot be hurt directly: each broken gun part
// lowers its health by one. Much of the choreography is the ship's and the guns'
// animations, which set "completedSequence" and call DropBalls, RecoveringIsTrue,
// RecoveringIsFalse and EndBattle back.
class Boss : public Behaviour {
 public:
  Vec3 goToPosition;  // only y: the height above the hero it hovers at
  Ref<ParticleEmitter> poundParticles;
  float easing = 1;
  std::vector<Ref<Animator>> guns;
  std::vector<Ref<Breakable>> gunsBreakableObjects;  // index for index with guns
  std::vector<Ref<GameObject>> destroyStartObjects;
  float shootPrepTime = 10;
  float shootCounter = 0;
  float bombTime = 5;
  float bombCounter = 0;
  std::shared_ptr<Template> bomb;
  Ref<GameObject> cannon;
  Ref<Animator> shipAnimator;
  float whichGunFires = 0;
  bool beginShooting = false;
  std::shared_ptr<AudioClip> bossSong;
  std::shared_ptr<AudioClip> releaseSound;
  Ref<AudioLoop> gameMusic;
  std::shared_ptr<AudioClip> ballDropSound;
  std::shared_ptr<AudioClip> initializeGunsSound;
  bool initializedGuns = false;
  std::shared_ptr<AudioClip> chargeSound;
  bool initialized = false;
  Ref<DialogueTrigger> dialogue2;
  Ref<GameObject> enemiesPhase1;
  Ref<GameObject> spawnEnemiesDialogue;
  Ref<GameObject> enemiesPhase2;
  Ref<GameObject> enemiesPhase3;
  int whichBallDrops = 0;
  int health = 4;
  bool recovering = false;
  Vec3 playerPosition;
  bool instantFight = false;

  static void Describe(TypeBuilder<Boss>& t);

  void OnCreate() override;
  void OnTick() override;

  // The fight's start-up; started every awake tick, it does its work only the first time.
  Routine Initialize();
  void ShootBomb();

  // Animation events of the ship.
  void DropBalls();
  void RecoveringIsTrue() { recovering = true; }
  void RecoveringIsFalse() { recovering = false; }
  void EndBattle();

 private:
  bool Awake() const;
  void WakeWhenTheHeroIsNear(const NewPlayer& hero);
  void FollowPlayer(const NewPlayer* hero);
  void RunPhases();
  void RunBombTimer();
  void RunFiringCycle(const NewPlayer* hero);
  void InitializeGuns();
  void Shoot();
  bool GunBroken(size_t index) const;
  void SetSong();
  void DestroyObjectsOnStart();
  void PlayOnce(const std::shared_ptr<AudioClip>& clip) const;
  static void SwitchOn(const Ref<GameObject>& group);

  // The cannon's bombs still flying, so the end of the battle can take them too.
  std::vector<Ref<GameObject>> bombsInFlight_;
};
