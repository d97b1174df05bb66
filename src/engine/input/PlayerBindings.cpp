/*
 * Carries the player's rebinds between the live bindings and the store, and resolves clashes when
 * a control changes hands. Read overlays stored texts on bindings that must already hold the
 * file's defaults, checking each text first. Rebind edits only the live bindings; Write then
 * compares them with the defaults and stores or removes one text per slot and device. Lines and
 * Joined, StoreKey and the two prefixes define the stored form for both directions, so they must
 * change together.
 */
#include "engine/input/PlayerBindings.h"

#include <algorithm>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/store/Store.h"

namespace {
using Device = InputBindings::Device;
using Slot = InputBindings::Slot;

// Read tells the device from these prefixes and Write builds keys with them. A changed prefix
// would leave bindings stored earlier unrecognised.
constexpr const char* kKeyPrefix = "KeyBinding.";
constexpr const char* kPadPrefix = "PadBinding.";
// In bytes, counted over the whole control with its device prefix.
constexpr size_t kLongestControl = 64;
constexpr Device kDevices[] = {Device::Keyboard, Device::Gamepad};

// The gamepad buttons (and triggers, which press like buttons) a pad can report.
bool IsPadButton(const std::string& name) {
  static const char* const kButtons[] = {"a",
                                         "b",
                                         "x",
                                         "y",
                                         "back",
                                         "guide",
                                         "start",
                                         "leftstick",
                                         "rightstick",
                                         "leftshoulder",
                                         "rightshoulder",
                                         "dpup",
                                         "dpdown",
                                         "dpleft",
                                         "dpright",
                                         "misc1",
                                         "paddle1",
                                         "paddle2",
                                         "paddle3",
                                         "paddle4",
                                         "touchpad",
                                         "lefttrigger",
                                         "righttrigger"};
  return std::any_of(std::begin(kButtons), std::end(kButtons), [&](const char* b) { return name == b; });
}

// An empty text gives no lines at all, which Problem relies on to refuse it.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The inverse of Lines: "key:A" and "key:D" become "key:A\nkey:D", with no newline at the end.
std::string Joined(const std::vector<std::string>& controls) {
  std::string text;
  for (const std::string& c : controls) text += (text.empty() ? "" : "\n") + c;
  return text;
}

// Looks at every slot of the action, not just the first, because the bindings file may give the
// slots of one action different controls.
bool Holds(const InputBindings& bindings, const PlayerBindings::Action& action, Device device,
           const std::string& control) {
  return std::any_of(action.begin(), action.end(), [&](const Slot& slot) {
    const auto controls = bindings.Controls(slot, device);
    return std::find(controls.begin(), controls.end(), control) != controls.end();
  });
}

void SetAll(InputBindings& bindings, const PlayerBindings::Action& action, Device device,
            const std::vector<std::string>& controls) {
  for (const Slot& slot : action) bindings.SetControls(slot, device, controls);
}

// Walks the names in the defaults, so each input yields four calls: both sides on both devices,
// whether or not that slot has a control there.
template <class F>
void ForEachSlot(const InputBindings& bindings, F f) {
  for (auto& [name, binding] : bindings.defaults())
    for (bool negative : {false, true})
      for (Device device : kDevices) f(Slot{name, negative}, device);
}
}  // namespace

std::string PlayerBindings::StoreKey(const Slot& slot, Device device) {
  return (device == Device::Keyboard ? kKeyPrefix : kPadPrefix) + slot.Name();
}

std::string PlayerBindings::Problem(const std::string& text, Device device) {
  const auto controls = Lines(text);
  if (controls.empty()) return "no controls";
  for (const std::string& control : controls) {
    Device of{};
    if (!InputBindings::DeviceOf(control, of) || of != device)
      return "\"" + control + "\" is not a " + (device == Device::Keyboard ? "key" : "gamepad button");
    // The cast matters where char is signed: bytes of a non-ASCII key name would be negative there
    // and fail the test against 0x20.
    const bool printable = std::all_of(control.begin(), control.end(), [](char c) {
      return static_cast<unsigned char>(c) >= 0x20 && c != 0x7f;
    });
    if (!printable || control.size() > kLongestControl) return "a control name that no device gives";
    // Skips the four characters of "pad:", so "pad:a" is looked up as "a".
    if (device == Device::Gamepad && !IsPadButton(control.substr(4)))
      return "\"" + control + "\" is no gamepad button";
  }
  return {};
}

void PlayerBindings::Read(const Store& store, InputBindings& bindings) {
  for (auto& [key, text] : store.texts()) {
    // The store holds other texts too; a key with neither prefix is passed over without a log
    // line.
    const bool keys = key.rfind(kKeyPrefix, 0) == 0;
    if (!keys && key.rfind(kPadPrefix, 0) != 0) continue;
    const Device device = keys ? Device::Keyboard : Device::Gamepad;
    const Slot slot =
        Slot::Parse(key.substr(keys ? std::string(kKeyPrefix).size() : std::string(kPadPrefix).size()));
    // The input must exist before its text is judged, so a stored binding for an input the file no
    // longer has is reported and left unapplied.
    std::string problem = bindings.Has(slot) ? Problem(text, device) : "no such input";
    if (!problem.empty()) {
      Log::Write("Bindings: the stored \"" + key + "\" is damaged (" + problem + "); its default is used");
      continue;
    }
    bindings.SetControls(slot, device, Lines(text));
  }
}

void PlayerBindings::Write(const InputBindings& bindings, Store& store) {
  ForEachSlot(bindings, [&](const Slot& slot, Device device) {
    const auto controls = bindings.Controls(slot, device);
    // The comparison includes order: the default's controls in another sequence count as a change
    // and are stored. Removing an equal one lets a later default through.
    if (controls == bindings.DefaultControls(slot, device))
      store.RemoveText(StoreKey(slot, device));
    else
      store.SetText(StoreKey(slot, device), Joined(controls));
  });
  store.Save();
}

// With the bindings equal to the defaults, Write finds no difference and removes the stored text
// of every slot it visits.
void PlayerBindings::Reset(InputBindings& bindings, Store& store) {
  bindings.ResetToDefaults();
  Write(bindings, store);
}

PlayerBindings::Change PlayerBindings::Rebind(InputBindings& bindings, const std::vector<Action>& actions,
                                              size_t action, const std::string& control) {
  Change change;
  Device device{};
  // Nothing is touched on a bad index, an action without slots or a control of no rebindable
  // device; the caller gets a Change with lostBy at -1.
  if (action >= actions.size() || actions[action].empty() || !InputBindings::DeviceOf(control, device))
    return change;
  // Taken before SetAll overwrites the slots, since a swap below hands these controls on.
  const auto old = bindings.Controls(actions[action].front(), device);
  SetAll(bindings, actions[action], device, {control});
  for (size_t other = 0; other < actions.size(); ++other) {
    if (other == action || actions[other].empty() || !Holds(bindings, actions[other], device, control))
      continue;
    // If Jump has key:Space and Punch key:F, rebinding Jump to key:F empties Punch's list, so
    // Punch takes key:Space and swapped is set. Had Punch held key:F and key:G, it would keep
    // key:G and no swap would happen.
    auto kept = bindings.Controls(actions[other].front(), device);
    kept.erase(std::remove(kept.begin(), kept.end(), control), kept.end());
    if (kept.empty()) {
      // The old list may already contain the new control, which must not go back to the action
      // that is losing it.
      std::copy_if(old.begin(), old.end(), std::back_inserter(kept), [&](auto& c) { return c != control; });
      change.swapped = !kept.empty();
    }
    SetAll(bindings, actions[other], device, kept);
    change.lostBy = static_cast<int>(other);
  }
  return change;
}
