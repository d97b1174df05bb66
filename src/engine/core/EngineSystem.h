#pragma once

// A platform service driven by the frame loop (physics world, animation, camera,
// audio, rendering). Systems run in ascending order().
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual int order() const { return 0; }
  // Inside each fixed step, after the behaviours' physics-step callbacks.
  virtual void PhysicsStep(float /*dt*/) {}
  // After the physics steps: animation, camera follow, audio update.
  virtual void LateFrame(float /*gameDt*/) {}
  virtual void Render() {}
  // After deferred destruction, before the next frame.
  virtual void EndFrame() {}
};
