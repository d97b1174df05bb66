#pragma once
#include <memory>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Template.h"
#include "engine/render/ParticleEmitter.h"

// Operations that animations call by name through animation events: they reveal,
// hide, place, freeze and launch the hero, play sounds and particles, shake the
// camera, set the time scale, flip bools in other controllers, load scenes and reset
// the boss fight.
class AnimatorFunctions : public Behaviour {
 public:
  Ref<ParticleEmitter> particleSystem1;
  int particleSystem1Amount = 0;
  Ref<Animator> setBoolInWhichAnimator;
  std::string setWhichBoolInAnimator;
  Ref<Animator> setBoolInWhichAnimator2;
  std::string setWhichBoolInAnimator2;
  std::shared_ptr<Template> boss;  // the boss fight's object set

  static void Describe(TypeBuilder<AnimatorFunctions>& t);

  void RevealPlayer();
  void HidePlayer();
  // Moves the hero to this object's first child.
  void ResetPlayerPosition();
  void JumpPlayer();
  void FreezePlayer();
  void UnfreezePlayer();
  // On the game manager's shared source when there is a game manager, else on this
  // object's own source.
  void PlaySound(std::shared_ptr<AudioClip> whichSound);
  void EmitParticles1();
  void ScreenShake(float power);
  void SetTimeScale(float time);
  void SetTimeTo1();
  void SetAnimBoolToFalse();
  void SetAnimBoolToTrue();
  void SetAnimBoolToFalse2();
  void SetAnimBoolToTrue2();
  void LoadLevel(const std::string& whichLevel);
  // Lowers the target of the scene's "Music" loop to 0; the loop's own fade does the rest.
  void FadeOutMusic();
  // While a boss fight is on and the ship alive, replaces "BossItems" with a fresh copy
  // of boss; anywhere else it does nothing.
  void InstantiateBoss();

 private:
  static void SetBoolIn(const Ref<Animator>& animator, const std::string& name, bool value);
};
