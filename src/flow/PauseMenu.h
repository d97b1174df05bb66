#pragma once
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ComponentRegistry.h"

// The pause menu: inactive while the game runs; the hero switches it on. While it is
// on, time stands still and the cursor shows. Its buttons resume, restart the scene or
// return to the main menu.
class PauseMenu : public Behaviour {
 public:
  std::shared_ptr<AudioClip> openSound;

  static void Describe(TypeBuilder<PauseMenu>& t);

  void OnEnable() override;

  void Unpause();
  void RestartLevel();
  void Quit();

 private:
  void PlayOpenSound() const;
};
