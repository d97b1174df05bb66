#pragma once
#include <memory>

#include "platform/AudioClip.h"
#include "platform/Behaviour.h"
#include "platform/ComponentRegistry.h"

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
