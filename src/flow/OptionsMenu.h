#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/ComponentRegistry.h"

// The options screen, opened from the main menu and from the pause menu. While it is
// open the menu it came from is hidden; going back shows that menu again. The choices
// themselves are its OptionItem rows, which keep them as they change.
class OptionsMenu : public Behaviour {
 public:
  static void Describe(TypeBuilder<OptionsMenu>& t);

  // hide: the menu that opened the screen, shown again when it closes.
  void Open(GameObject* hide);
  void Close();

 private:
  Ref<GameObject> hidden_;
};
