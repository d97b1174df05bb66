#pragma once
#include "platform/Animator.h"
#include "platform/Behaviour.h"
#include "platform/ComponentRegistry.h"

// Gives its animation a fixed random playback speed, so copies of one prop drift apart.
class RandomAnimatorSpeed : public Behaviour {
 public:
  Ref<Animator> animator;
  float low = 0.3f;
  float high = 1.5f;

  static void Describe(TypeBuilder<RandomAnimatorSpeed>& t);

  void OnCreate() override;
};
