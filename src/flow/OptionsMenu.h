#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/ui/UIText.h"

// The options screen, opened from the main menu and from the pause menu. While it is
// open the menu it came from is hidden; going back shows that menu again. The choices
// themselves are its OptionItem rows, which keep them as they change. A row that means
// nothing where the game runs is left out and the rows below it close up; the hint
// says how to change a row with what the player plays with.
class OptionsMenu : public Behaviour {
 public:
  Ref<GameObject> rows;  // its children are the screen's rows, top to bottom
  Ref<UIText> hint;
  std::string keysHint;
  std::string touchHint;

  static void Describe(TypeBuilder<OptionsMenu>& t);

  void OnTick() override;
  // hide: the menu that opened the screen, shown again when it closes.
  void Open(GameObject* hide);
  void Close();

 private:
  void ArrangeRows();

  Ref<GameObject> hidden_;
  std::vector<float> rowHeights_;  // where the rows stand in content, top to bottom
};
