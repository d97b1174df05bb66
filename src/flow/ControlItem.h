#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/ui/UIText.h"

// One row of the controls screen: an action the player can rebind ("Jump"), the
// virtual input slots it drives ("Jump"; "Horizontal-" and "HorizontalDirection-" for
// Left) and its current keys and gamepad buttons, shown on its labels. A press asks the
// screen's ControlsMenu to wait for the new key or button.
class ControlItem : public Behaviour {
 public:
  std::string title;
  std::vector<std::string> slots;
  Ref<UIText> label;    // the action's title
  Ref<UIText> keys;     // its keys
  Ref<UIText> buttons;  // its gamepad buttons

  static void Describe(TypeBuilder<ControlItem>& t);

  void OnCreate() override;
  void OnTick() override;
  void Press();

  // "Space", "Left arrow"; "A", "D-pad up": what a player reads for a control name.
  static std::string ShownName(const std::string& control);
  std::string KeysText() const;
  std::string ButtonsText() const;
};
