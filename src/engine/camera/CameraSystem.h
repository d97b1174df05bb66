#pragma once
#include "engine/core/ComponentList.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Object.h"

class Camera;
class FollowCamera;
class ScreenShake;

// Keeps the cameras: moves every follow rig after animation and before rendering, and
// answers which camera is the main one; passes screen shakes to the scene's shaker.
class CameraSystem : public EngineSystem {
 public:
  void Add(Camera* camera);
  void Add(FollowCamera* rig);
  void RunPhase(FramePhase phase, float gameDt) override;
  Camera* Main();

  // The shaker that takes every shake from now on (none: shakes do nothing).
  void SetShaker(ScreenShake* shaker);
  ScreenShake* shaker() const { return shaker_.get(); }
  void Shake(float power, float length);

 private:
  ComponentList<Camera> cameras_;
  ComponentList<FollowCamera> rigs_;
  Ref<ScreenShake> shaker_;
};
