#pragma once
#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ComponentRegistry.h"

class Collider;

// A bounce pad that rises only near a hero holding requiredItem, and throws a falling
// hero up with a stronger jump.
class Trampoline : public Behaviour {
 public:
  Ref<Animator> animator;
  float appearRange = 1;
  std::string requiredItem;
  float playerDifferenceX = 1;
  float jumpPower = 1.4f;

  static void Describe(TypeBuilder<Trampoline>& t);

  void OnCreate() override;
  void OnTick() override;
  void OnTriggerStay(Collider* other) override;

  void Bounce();
  void Appear(bool show);
};
