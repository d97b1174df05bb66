/*
 * Draws one playback speed between low and high at creation, so changing either bound afterwards
 * has no effect on a running animation.
 */
#include "scenery/RandomAnimatorSpeed.h"

#include "engine/core/Random.h"

REGISTER_COMPONENT(RandomAnimatorSpeed);

void RandomAnimatorSpeed::Describe(TypeBuilder<RandomAnimatorSpeed>& t) {
  FIELD(t, low);
  FIELD(t, high);
}

void RandomAnimatorSpeed::OnCreate() {
  animator = GetComponent<Animator>();
  if (animator) animator->speed = Random::Range(low, high);
}
