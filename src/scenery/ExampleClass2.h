#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/ComponentRegistry.h"

// Switches itself on when its object comes into view; it does nothing else.
class ExampleClass2 : public Behaviour {
 public:
  void OnBecameVisible() override;
};
