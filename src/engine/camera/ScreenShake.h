#pragma once
#include "engine/core/Behaviour.h"

// What plays screen shakes out on a camera rig. Whatever hits, lands or explodes asks
// the camera system for a shake; the system hands it to the shaker that registered last.
class ScreenShake : public Behaviour {
 public:
  // power: the shake's strength; length: 0..10, how long it lasts (10 never decays).
  virtual void Shake(float power, float length) = 0;
};
