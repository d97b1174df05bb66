#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/ComponentRegistry.h"

// Puts the display into the game's one mode, 1920 x 1080 full screen, at creation.
class SetResolution : public Behaviour {
 public:
  void OnCreate() override;
};
