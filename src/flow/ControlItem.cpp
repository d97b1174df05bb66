/*
 * Shows a row's bound controls and passes its press on to the ControlsMenu above it in the object
 * tree. The row keeps no bindings of its own: each tick it reads the engine's bindings again, so a
 * rebind or a reset appears without the row being told. The menu's capturing() tells the row
 * whether it is the one being waited for. ControlHint and ControlsMenu name controls through the
 * same ShownName, so a control reads alike in all three.
 */
#include "flow/ControlItem.h"

#include <map>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "flow/ControlsMenu.h"

REGISTER_COMPONENT(ControlItem);

namespace {
constexpr const char* kNone = "-";

// Only the first slot is read, so it stands for the row's other slots too. Controls key:Left and
// key:A come out as "Left arrow, A"; a row without slots, or a slot without controls on this
// device, gives "-".
std::string Listed(const ControlItem& item, InputBindings::Device device) {
  const auto& slots = item.slots;
  if (slots.empty()) return kNone;
  const auto controls = Engine::Get().bindings.Controls(InputBindings::Slot::Parse(slots.front()), device);
  std::string text;
  for (const std::string& control : controls)
    text += (text.empty() ? "" : ", ") + ControlItem::ShownName(control);
  return text.empty() ? kNone : text;
}
}  // namespace

void ControlItem::Describe(TypeBuilder<ControlItem>& t) {
  FIELD(t, title);
  FIELD(t, slots);
  FIELD(t, label);
  FIELD(t, keys);
  FIELD(t, buttons);
  t.Operation("Press", &ControlItem::Press);
}

void ControlItem::OnCreate() {
  // A slot that names no input would leave the row showing nothing and rebinding nothing.
  const InputBindings& bindings = Engine::Get().bindings;
  if (slots.empty()) Log::Write("ControlItem \"" + title + "\": no input slots; the row rebinds nothing");
  for (const std::string& slot : slots)
    if (!bindings.Has(InputBindings::Slot::Parse(slot)))
      Log::Write("ControlItem \"" + title + "\": \"" + slot + "\" names no input of the bindings");
}

void ControlItem::OnTick() {
  // Without a ControlsMenu above it the row still lists its controls, but it never shows "..." and
  // its press does nothing.
  const ControlsMenu* menu = gameObject()->GetComponentInParent<ControlsMenu>();
  const bool waiting = menu && menu->capturing() == this;
  if (label) label->text = title;
  // Both columns show the dots while waiting, since the new control may come from either device.
  if (keys) keys->text = waiting ? "..." : KeysText();
  if (buttons) buttons->text = waiting ? "..." : ButtonsText();
}

void ControlItem::Press() {
  if (ControlsMenu* menu = gameObject()->GetComponentInParent<ControlsMenu>()) menu->Capture(this);
}

std::string ControlItem::KeysText() const { return Listed(*this, InputBindings::Device::Keyboard); }
std::string ControlItem::ButtonsText() const { return Listed(*this, InputBindings::Device::Gamepad); }

std::string ControlItem::ShownName(const std::string& control) {
  static const std::map<std::string, std::string> kNames = {{"key:Return", "Enter"},
                                                            {"key:Left", "Left arrow"},
                                                            {"key:Right", "Right arrow"},
                                                            {"key:Up", "Up arrow"},
                                                            {"key:Down", "Down arrow"},
                                                            {"pad:a", "A"},
                                                            {"pad:b", "B"},
                                                            {"pad:x", "X"},
                                                            {"pad:y", "Y"},
                                                            {"pad:start", "Start"},
                                                            {"pad:back", "Back"},
                                                            {"pad:guide", "Guide"},
                                                            {"pad:dpup", "D-pad up"},
                                                            {"pad:dpdown", "D-pad down"},
                                                            {"pad:dpleft", "D-pad left"},
                                                            {"pad:dpright", "D-pad right"},
                                                            {"pad:leftshoulder", "LB"},
                                                            {"pad:rightshoulder", "RB"},
                                                            {"pad:lefttrigger", "LT"},
                                                            {"pad:righttrigger", "RT"},
                                                            {"pad:leftstick", "L stick"},
                                                            {"pad:rightstick", "R stick"}};
  // The table is keyed by the full name, prefix included. A control it does not list loses
  // everything up to its first colon, so "key:Space" reads "Space"; a name without a colon comes
  // back whole.
  if (auto it = kNames.find(control); it != kNames.end()) return it->second;
  const auto colon = control.find(':');
  return colon == std::string::npos ? control : control.substr(colon + 1);
}
