#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/ComponentRegistry.h"

// Spins its object in game time: positive speeds turn clockwise as the camera sees it.
class RotateObject : public Behaviour {
 public:
  float speed = 1;  // degrees per second

  static void Describe(TypeBuilder<RotateObject>& t);

  void OnTick() override;
};
