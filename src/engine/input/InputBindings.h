#pragma once
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Input.h"

// Maps device controls ("key:Space", "pad:a", "pad:leftx", "mouse:0", "touch:jump")
// to the game's virtual axes and buttons, as the bindings file says:
//   {"Horizontal": {"positive": ["key:Right", "key:D"], "negative": ["key:Left"],
//                   "analog": ["pad:leftx"]}, "Jump": {"positive": ["key:Space"]}}
// so that a player can remap without touching code. The file's bindings stay known as
// the defaults while the player's own replace some of them.
class InputBindings {
 public:
  struct Binding {
    std::vector<std::string> positive, negative, analog;
    bool operator==(const Binding&) const = default;
  };
  // The devices a player rebinds: keys ("key:") and gamepad buttons ("pad:").
  enum class Device { Keyboard, Gamepad };
  // One side of a virtual input: "Jump" (its positive side) or "Horizontal-".
  struct Slot {
    std::string input;
    bool negative = false;
    static Slot Parse(std::string_view text);
    std::string Name() const { return negative ? input + "-" : input; }
  };

  // Returns an error naming the file and path, or empty.
  std::string Load(const std::string& fullPath, const std::string& path);
  std::string FromJson(const nlohmann::json& doc, const std::string& path);

  // Device state: a control's value (buttons 0 or 1, sticks -1..1).
  using DeviceState = std::map<std::string, float>;
  InputFrame Resolve(const DeviceState& state) const;
  // Device controls a frame carries by name (a script, a key being captured) add the
  // virtual values they are bound to; a stronger value already in the frame stays.
  void AddResolved(InputFrame& frame) const;
  const std::map<std::string, Binding>& bindings() const { return bindings_; }
  const std::map<std::string, Binding>& defaults() const { return defaults_; }

  // The slot's controls of one device, in their order; empty for an unknown slot.
  std::vector<std::string> Controls(const Slot& slot, Device device) const;
  // The first of them, read in place; none when the slot has none of that device.
  const std::string* FirstControl(const Slot& slot, Device device) const;
  std::vector<std::string> DefaultControls(const Slot& slot, Device device) const;
  // Replaces the slot's controls of that device, keeping the others (touch, mouse, sticks).
  void SetControls(const Slot& slot, Device device, const std::vector<std::string>& controls);
  bool Has(const Slot& slot) const { return bindings_.count(slot.input) != 0; }
  void ResetToDefaults() { bindings_ = defaults_; }

  // The device a control belongs to, or none for the ones no player rebinds.
  static bool DeviceOf(std::string_view control, Device& device);

  float analogDeadZone = 0.2f;

 private:
  std::map<std::string, Binding> bindings_, defaults_;
};
