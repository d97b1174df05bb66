#pragma once
#include <memory>
#include <vector>

#include "engine/core/FramePhase.h"

class GameObject;
class TemplatePool;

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
  // A copy built ahead of time (TemplatePool) is about to join the world, parents before
  // children: what a system orders by when it was made counts it as made now.
  virtual void CopyJoining(const std::vector<std::unique_ptr<GameObject>>& /*objects*/) {}
  // A scene and the copies set aside for it are built: room for what switching any of
  // them on fills is set aside now, so that switching on in play allocates nothing.
  virtual void SetAsideRoom(const TemplatePool& /*copies*/) {}
};
