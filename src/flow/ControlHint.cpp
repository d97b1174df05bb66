/*
 * Rebuilds the hint line in place on each enable, from the engine's current bindings.
 */
#include "flow/ControlHint.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "flow/ControlItem.h"

REGISTER_COMPONENT(ControlHint);

void ControlHint::Describe(TypeBuilder<ControlHint>& t) {
  FIELD(t, slot);
  FIELD(t, action);
  FIELD(t, touchText);
  FIELD(t, label);
}

void ControlHint::OnEnable() {
  if (!label) return;
  if (Input::TouchInUse() && !touchText.empty()) {
    label->text.assign(touchText);
    return;
  }
  const InputBindings& bindings = Engine::Get().bindings;
  const InputBindings::Slot parsed = InputBindings::Slot::Parse(slot);
  std::string& out = label->text;
  out.clear();
  // Keyboard comes first: with key:J and pad:x bound, the text grows from "J" to "J or X", then
  // gains ": " and the action. With neither bound, the action stands alone.
  for (const auto device : {InputBindings::Device::Keyboard, InputBindings::Device::Gamepad}) {
    if (const std::string* control = bindings.FirstControl(parsed, device))
      out.append(out.empty() ? "" : " or ").append(ControlItem::ShownName(*control));
  }
  if (!out.empty()) out.append(": ");
  out.append(action);
}
