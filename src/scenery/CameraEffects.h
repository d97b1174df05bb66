#pragma once
#include "engine/camera/CameraNoise.h"
#include "engine/camera/FollowCamera.h"
#include "engine/camera/ScreenShake.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ComponentRegistry.h"

// The screen shake of the follow camera. A shake request sets the noise stage's
// frequency gain (the shake power), which then decays by itself each frame tick at
// (10 - shakeLength) per second. It is the scene's shaker and follows the hero.
class CameraEffects : public ScreenShake {
 public:
  Ref<FollowCamera> virtualCamera;
  Ref<CameraNoise> multiChannelPerlin;
  float shakeLength = 10;  // 0..10: 10 never decays, 0 decays fastest

  static void Describe(TypeBuilder<CameraEffects>& t);

  void OnCreate() override;
  void OnTick() override;

  // Replaces the running shake: a weaker request overrides a stronger one.
  void Shake(float shake, float length) override;
};
