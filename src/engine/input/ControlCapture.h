#pragma once
#include <set>
#include <string>

#include "engine/input/InputBindings.h"

// While the game waits for a key or gamepad button to rebind (Input::capturing), the
// front end passes the held ones by their control names in each frame. A control held
// since before the wait began is left out until it is let go, so a key the player
// happened to hold is never taken for their choice.
class ControlCapture {
 public:
  void AddTo(const InputBindings::DeviceState& state, bool capturing, InputFrame& frame);

 private:
  bool on_ = false;
  std::set<std::string> heldBefore_;
};
