#pragma once
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Vec.h"

// Sets its source's volume from the hero's distance every frame tick: full next to the
// hero, falling linearly to silence at range. Shifts the pitch once, at random.
class TwoDimensionalSound : public Behaviour {
 public:
  Ref<AudioSource> audioSource;  // none: the source on this object
  float randomPitchAdder = 0;
  float range = 0;
  Vec3 distanceBetweenPlayer;
  float magnitude = 0;  // before capping: negative beyond range

  static void Describe(TypeBuilder<TwoDimensionalSound>& t);

  void OnCreate() override;
  void OnTick() override;
};
