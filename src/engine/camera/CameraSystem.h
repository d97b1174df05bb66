#pragma once
#include "engine/core/ComponentList.h"
#include "engine/core/EngineSystem.h"

class Camera;
class FollowCamera;

// Keeps the cameras: moves every follow rig after animation and before rendering, and
// answers which camera is the main one.
class CameraSystem : public EngineSystem {
 public:
  void Add(Camera* camera);
  void Add(FollowCamera* rig);
  void RunPhase(FramePhase phase, float gameDt) override;
  Camera* Main();

 private:
  ComponentList<Camera> cameras_;
  ComponentList<FollowCamera> rigs_;
};
