#pragma once
#include <memory>

#include "combat/Instantiator.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

// Scenery that the hero's attacks break: one health point per accepted hit, whatever
// the hit's power. Broken, it bursts, may drop loot, and either goes or shows its
// broken sprite as remains that block no one; one that holds a character (a boss gun)
// lets it fall and costs the ship a health point.
class Breakable : public Behaviour {
 public:
  Ref<GameObject> deathParticles;
  Ref<Animator> animator;
  int health = 0;
  Ref<Instantiator> instantiator;
  bool requirePound = false;
  bool destroyAfterHitting = true;
  Ref<SpriteRenderer> spriteRenderer;
  std::shared_ptr<Sprite> brokenSprite;
  Ref<GameObject> holdingCharacter;
  Ref<Animator> shipAnimator;
  std::shared_ptr<AudioClip> hitSound;

  static void Describe(TypeBuilder<Breakable>& t);

  void OnCreate() override;

  void Hit(int hitPower);
  void Die();

 private:
  bool Accepts() const;
  void ReleaseCharacter();
  void LeaveRemains();
  void ShowDeathParticles();
};
