/*
 * Reads which device controls drive each virtual input and turns control values into virtual
 * values. FromJson fills bindings_ and defaults_ alike; SetControls later changes bindings_ alone,
 * so DefaultControls still answers with the loaded lists. Resolve builds a new frame from device
 * state, while AddResolved merges its results into a frame that already carries control names;
 * both go through ResolveWith. The functions that work per device rely on DeviceOf to sort
 * controls by prefix.
 */
#include "engine/input/InputBindings.h"

#include <algorithm>
#include <cmath>

#include "engine/content/SceneLoader.h"

std::string InputBindings::Load(const std::string& fullPath, const std::string& path) {
  nlohmann::json doc;
  if (auto error = ReadJsonFile(fullPath, path, doc); !error.empty()) return error;
  return FromJson(doc, path);
}

std::string InputBindings::FromJson(const nlohmann::json& doc, const std::string& path) {
  if (!doc.is_object()) return path + ": /: expected an object of input names";
  // Filled aside and moved in at the end, so a document with an error leaves the present bindings
  // as they were.
  std::map<std::string, Binding> result;
  for (auto& [name, b] : doc.items()) {
    const std::string at = path + ": /" + name;
    if (!b.is_object())
      return at + ": expected {\"positive\": [...], \"negative\": [...], \"analog\": [...]}";
    Binding binding;
    for (auto& [key, list] : b.items()) {
      std::vector<std::string>* target = key == "positive"   ? &binding.positive
                                         : key == "negative" ? &binding.negative
                                         : key == "analog"   ? &binding.analog
                                                             : nullptr;
      if (!target) return at + "/" + key + ": unknown key \"" + key + "\"";
      if (!list.is_array()) return at + "/" + key + ": expected an array of controls";
      for (size_t i = 0; i < list.size(); ++i) {
        if (!list[i].is_string())
          return at + "/" + key + "/" + std::to_string(i) + ": expected a control name";
        target->push_back(list[i].get<std::string>());
      }
    }
    // Kept now as a frame's name, so that the first press in play adds nothing.
    const InputName kept(name);
    result[kept] = std::move(binding);
  }
  bindings_ = std::move(result);
  defaults_ = bindings_;
  return {};
}

namespace {
constexpr std::string_view kKeyPrefix = "key:", kPadPrefix = "pad:";

template <class Map>
float ValueIn(const Map& state, const std::string& control) {
  auto it = state.find(control);
  return it == state.end() ? 0.0f : it->second;
}

// Each virtual input's value from the controls' values in state, passed to keep(name, value).
template <class Map, class Keep>
void ResolveWith(const std::map<std::string, InputBindings::Binding>& bindings, float deadZone,
                 const Map& state, Keep keep) {
  auto anyHeld = [&](const std::vector<std::string>& controls) {
    // A control at -1 is not held here, unlike in Input::Held, which drops the sign.
    return std::any_of(controls.begin(), controls.end(), [&](auto& c) { return ValueIn(state, c) >= 0.5f; });
  };
  for (auto& [name, b] : bindings) {
    // Both directions held at once cancel to 0.
    float v = (anyHeld(b.positive) ? 1.0f : 0.0f) - (anyHeld(b.negative) ? 1.0f : 0.0f);
    for (auto& control : b.analog) {
      const float a = ValueIn(state, control);
      // The strongest value wins and a tie keeps the earlier one. With a dead zone of 0.2, a stick
      // at -0.8 gives -0.8 when no button is held; with a positive button held, the 1 stays.
      if (std::fabs(a) > deadZone && std::fabs(a) > std::fabs(v)) v = a;
    }
    // Inputs at rest are left out; a missing name reads as 0 in InputFrame::Get.
    if (v != 0) keep(name, std::clamp(v, -1.0f, 1.0f));
  }
}

// The slot's list of controls in a const or changeable table; null for an unknown input.
template <class All>
auto Side(All& all, const InputBindings::Slot& slot) -> decltype(&all.begin()->second.positive) {
  auto it = all.find(slot.input);
  if (it == all.end()) return nullptr;
  // A slot cannot reach the analog list, so SetControls leaves it alone.
  return slot.negative ? &it->second.negative : &it->second.positive;
}

std::vector<std::string> OfDevice(const std::map<std::string, InputBindings::Binding>& all,
                                  const InputBindings::Slot& slot, InputBindings::Device device) {
  std::vector<std::string> found;
  const std::vector<std::string>* side = Side(all, slot);
  if (!side) return found;
  for (const std::string& control : *side) {
    InputBindings::Device of{};
    if (InputBindings::DeviceOf(control, of) && of == device) found.push_back(control);
  }
  return found;
}
}  // namespace

InputFrame InputBindings::Resolve(const DeviceState& state) const {
  InputFrame frame;
  ResolveWith(bindings_, analogDeadZone, state,
              [&](const std::string& name, float v) { frame.values[name] = v; });
  return frame;
}

void InputBindings::AddResolved(InputFrame& frame) const {
  // A colon marks a device control, as in "key:a"; a frame of plain virtual names such as "Jump"
  // is left as it is.
  const bool carriesControls = std::any_of(frame.values.begin(), frame.values.end(), [](auto& entry) {
    return entry.first.view().find(':') != std::string_view::npos;
  });
  if (!carriesControls) return;
  // Resolved from a copy: the values added must not count as controls themselves.
  const InputValues controls = frame.values;
  ResolveWith(bindings_, analogDeadZone, controls, [&](const std::string& name, float v) {
    float& slot = frame.values[name];
    // A new slot starts at 0, so v is taken. A value already in the frame gives way only to a
    // stronger one: 0.4 becomes -1, but 1 stays against -1.
    if (std::fabs(v) > std::fabs(slot)) slot = v;
  });
}

InputBindings::Slot InputBindings::Slot::Parse(std::string_view text) {
  // "Horizontal-" gives the negative side of Horizontal; "Jump+" and "Jump" both give the positive
  // side of Jump.
  const bool negative = !text.empty() && text.back() == '-';
  if (negative || (!text.empty() && text.back() == '+')) text.remove_suffix(1);
  return {std::string(text), negative};
}

bool InputBindings::DeviceOf(std::string_view control, Device& device) {
  // The sticks move; they are bound as axes, never as a button a player picks.
  static constexpr std::string_view kSticks[] = {"pad:leftx", "pad:lefty", "pad:rightx", "pad:righty"};
  if (std::find(std::begin(kSticks), std::end(kSticks), control) != std::end(kSticks)) return false;
  // Something must follow the prefix, so "key:" alone is refused. When the answer is false, device
  // is left unchanged.
  const bool key = control.size() > kKeyPrefix.size() && control.substr(0, kKeyPrefix.size()) == kKeyPrefix;
  const bool pad = control.size() > kPadPrefix.size() && control.substr(0, kPadPrefix.size()) == kPadPrefix;
  if (key) device = Device::Keyboard;
  if (pad) device = Device::Gamepad;
  return key || pad;
}

std::vector<std::string> InputBindings::Controls(const Slot& slot, Device device) const {
  return OfDevice(bindings_, slot, device);
}

const std::string* InputBindings::FirstControl(const Slot& slot, Device device) const {
  const std::vector<std::string>* side = Side(bindings_, slot);
  if (!side) return nullptr;
  for (const std::string& control : *side) {
    Device of{};
    // Points into bindings_, so SetControls or a new load can end its life; copy the name to keep
    // it.
    if (DeviceOf(control, of) && of == device) return &control;
  }
  return nullptr;
}

std::vector<std::string> InputBindings::DefaultControls(const Slot& slot, Device device) const {
  return OfDevice(defaults_, slot, device);
}

void InputBindings::SetControls(const Slot& slot, Device device, const std::vector<std::string>& controls) {
  std::vector<std::string>* side = Side(bindings_, slot);
  if (!side) return;
  // Drops this device's controls and keeps the rest, including sticks, which DeviceOf refuses.
  // Giving the keyboard "key:l" turns "key:d", "pad:a" into "pad:a", "key:l".
  side->erase(std::remove_if(side->begin(), side->end(),
                             [&](const std::string& c) {
                               Device of{};
                               return DeviceOf(c, of) && of == device;
                             }),
              side->end());
  side->insert(side->end(), controls.begin(), controls.end());
}
