#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/ComponentRegistry.h"

// Stops a skeletal animation while its object is off screen.
class NewBehaviourScript2 : public Behaviour {
 public:
  void OnBecameVisible() override;
  void OnBecameInvisible() override;
};
