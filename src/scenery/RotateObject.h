#pragma once
#include "platform/Behaviour.h"
#include "platform/ComponentRegistry.h"

// Spins its object in game time: positive speeds turn clockwise as the camera sees it.
class RotateObject : public Behaviour {
 public:
  float speed = 1;  // degrees per second

  static void Describe(TypeBuilder<RotateObject>& t);

  void OnTick() override;
};
