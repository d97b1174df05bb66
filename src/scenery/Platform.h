#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/physics/PolygonCollider2D.h"

// A platform the hero jumps through from below and lands on from above: its collider
// is a trigger (pass-through) until the hero, with only this platform beneath it,
// comes down onto it.
class Platform : public Behaviour {
 public:
  Ref<PolygonCollider2D> collider;

  void OnCreate() override;
  void OnTick() override;
};
