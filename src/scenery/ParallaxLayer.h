#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/ComponentRegistry.h"

// One sprite layer of a background: shifts its local position by the camera's movement
// times its factor and a sixth, whatever the frame rate. Positive factors follow the camera, negative ones
// move against it (foreground layers, enlarged at creation to cover the wider sweep).
class ParallaxLayer : public Behaviour {
 public:
  float parallaxFactor = 0;
  Vec3 newPos;  // the local position the last move computed

  static void Describe(TypeBuilder<ParallaxLayer>& t);

  void OnCreate() override;

  // The deltas are the negated camera movement of one report.
  void Move(float deltaX, float deltaY);
};
