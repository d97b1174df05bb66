#pragma once
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Template.h"

// A sample behaviour for the engine's runner: copies its template at a random height
// every `interval` seconds and removes each copy after `lifetime` seconds.
class SampleSpawner : public Behaviour {
 public:
  std::shared_ptr<Template> spawn;
  float interval = 0.5f;
  float lifetime = 1;
  int count = 3;

  static void Describe(TypeBuilder<SampleSpawner>& t) {
    FIELD(t, spawn);
    FIELD(t, interval);
    FIELD(t, lifetime);
    FIELD(t, count);
  }

  void OnCreate() override;

 private:
  Routine SpawnAll();
};
