#pragma once
#include "engine/core/FramePhase.h"

// A platform service driven by the frame loop (physics world, animation, camera,
// particles, rendering, audio, UI events). Systems in the same phase run in the order
// they were made.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  // Called in every phase of every frame, after the engine's own work of that phase;
  // gameDt is the frame's scaled time.
  virtual void RunPhase(FramePhase /*phase*/, float /*gameDt*/) {}
  // Inside each fixed step, after the behaviours' physics-step callbacks.
  virtual void PhysicsStep(float /*dt*/) {}
};
