#include "flow/ControlHint.h"

#include "engine/core/Engine.h"
#include "flow/ControlItem.h"

REGISTER_COMPONENT(ControlHint);

void ControlHint::Describe(TypeBuilder<ControlHint>& t) {
  FIELD(t, slot);
  FIELD(t, action);
  FIELD(t, label);
}

void ControlHint::OnEnable() {
  if (label) label->text = Text();
}

std::string ControlHint::Text() const {
  const InputBindings& bindings = Engine::Get().bindings;
  const InputBindings::Slot parsed = InputBindings::Slot::Parse(slot);
  std::string names;
  for (const auto device : {InputBindings::Device::Keyboard, InputBindings::Device::Gamepad}) {
    const auto controls = bindings.Controls(parsed, device);
    if (!controls.empty()) names += (names.empty() ? "" : " or ") + ControlItem::ShownName(controls.front());
  }
  return names.empty() ? action : names + ": " + action;
}
