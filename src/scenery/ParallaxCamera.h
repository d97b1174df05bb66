#pragma once
#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentRegistry.h"

// Sits on the main camera and tells the backgrounds how far the camera moved since the
// last report, negated, once per frame tick in which it moved.
class ParallaxCamera : public Behaviour {
 public:
  using ParallaxCameraDelegate = std::function<void(float deltaMovementX, float deltaMovementY)>;

  std::vector<ParallaxCameraDelegate> onCameraTranslate;
  float oldPositionX = 0;
  float oldPositionY = 0;
  float tilt = 0;  // added to the camera's y in every comparison

  ParallaxCamera();
  static void Describe(TypeBuilder<ParallaxCamera>& t);

  void OnCreate() override;
  void OnTick() override;

 private:
  void Remember(float x, float y);
};
