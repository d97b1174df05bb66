#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/ui/UIText.h"

// A line telling the player which key and gamepad button do something here: "J or X:
// the other answer", or what to tap while the player plays by touch. Written each time
// it shows, so it follows the player's rebinding and device.
class ControlHint : public Behaviour {
 public:
  std::string slot;       // the input slot whose controls are named ("Fire1")
  std::string action;     // what they do here, after the names
  std::string touchText;  // the whole line on a touch screen; empty: the same as with keys
  Ref<UIText> label;

  static void Describe(TypeBuilder<ControlHint>& t);

  // Writes the first key and the first gamepad button of the slot, then the action (or,
  // on a touch screen, its own line), into the label's own text: showing the hint makes
  // no new text.
  void OnEnable() override;
};
