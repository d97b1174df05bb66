/*
 * Copies held keys and gamepad buttons into the frame during a capture, using heldBefore_ to hold
 * back those already down when it began.
 */
#include "engine/input/ControlCapture.h"

namespace {
bool Held(const InputBindings::DeviceState& state, const std::string& control) {
  auto it = state.find(control);
  return it != state.end() && it->second >= 0.5f;
}
}  // namespace

void ControlCapture::AddTo(const InputBindings::DeviceState& state, bool capturing, InputFrame& frame) {
  const bool starting = capturing && !on_;
  on_ = capturing;
  if (!capturing) {
    heldBefore_.clear();
    return;
  }
  // Runs before the loop, so a control let go leaves the set and its next press gets through.
  std::erase_if(heldBefore_, [&](const std::string& control) { return !Held(state, control); });
  InputBindings::Device device{};
  for (auto& [control, value] : state) {
    if (value < 0.5f || !InputBindings::DeviceOf(control, device)) continue;
    if (starting) heldBefore_.insert(control);
    if (!heldBefore_.count(control)) frame.values[control] = value;
  }
}
