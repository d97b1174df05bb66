#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/ComponentRegistry.h"

// Keeps its object across scene loads when asked to, and removes its object when the
// scene already holds the active object named and tagged "Startup": scenes that come
// after the one that made a survivor carry that marker, so their own copies step aside.
class Startup : public Behaviour {
 public:
  bool dontDestroyOnLoad = false;

  static void Describe(TypeBuilder<Startup>& t);

  void OnCreate() override;
};
