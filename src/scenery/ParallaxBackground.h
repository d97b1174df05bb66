#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentRegistry.h"
#include "scenery/ParallaxCamera.h"
#include "scenery/ParallaxLayer.h"

// The parent of a background's layers: subscribes to the camera's movement reports and
// passes each one to every layer among its direct children.
class ParallaxBackground : public Behaviour {
 public:
  Ref<ParallaxCamera> parallaxCamera;  // empty: the one on the main camera
  std::vector<Ref<ParallaxLayer>> parallaxLayers;

  ParallaxBackground();
  static void Describe(TypeBuilder<ParallaxBackground>& t);

  void OnCreate() override;

  // Collects the layers of the direct children and names their objects by child index.
  void SetLayers();
  void Move(float deltaX, float deltaY);

 private:
  // The camera's subscriber, made with the background as the scene loads and handed
  // over at creation, so that the first frame makes no room for it.
  ParallaxCamera::ParallaxCameraDelegate subscriber_;
};
