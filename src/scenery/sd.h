#pragma once
#include "platform/Behaviour.h"
#include "platform/ComponentRegistry.h"

// Puts a walking enemy to sleep off screen: neither its skeleton animates nor its
// Zombie logic runs until it is seen again.
class sd : public Behaviour {
 public:
  void OnBecameVisible() override;
  void OnBecameInvisible() override;

 private:
  void Switch(bool on);
};
