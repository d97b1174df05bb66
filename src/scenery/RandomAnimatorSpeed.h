#pragma once
#include "engine/animation/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ComponentRegistry.h"

// Gives its animation a fixed random playback speed, so copies of one prop drift apart.
class RandomAnimatorSpeed : public Behaviour {
 public:
  Ref<Animator> animator;
  float low = 0.3f;
  float high = 1.5f;

  static void Describe(TypeBuilder<RandomAnimatorSpeed>& t);

  void OnCreate() override;
};
