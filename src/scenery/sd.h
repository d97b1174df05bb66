#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/ComponentRegistry.h"

// Puts a walking enemy to sleep off screen: neither its skeleton animates nor its
// Zombie logic runs until it is seen again.
class sd : public Behaviour {
 public:
  void OnBecameVisible() override;
  void OnBecameInvisible() override;

 private:
  void Switch(bool on);
};
