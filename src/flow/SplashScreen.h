#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentRegistry.h"

// The first scene of a fresh start: shows the title for a moment, or until any button
// goes down, then moves on to the main menu.
class SplashScreen : public Behaviour {
 public:
  std::string nextScene = "Menu";
  float delay = 3;  // seconds

  static void Describe(TypeBuilder<SplashScreen>& t);

  void OnTick() override;

 private:
  static bool AnyButtonDown();
  float shown = 0;
  bool leaving = false;
};
