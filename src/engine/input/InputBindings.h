#pragma once
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/input/Input.h"

// Maps device controls ("key:Space", "pad:a", "pad:leftx", "mouse:0", "touch:jump")
// to the game's virtual axes and buttons, as the bindings file says:
//   {"Horizontal": {"positive": ["key:Right", "key:D"], "negative": ["key:Left"],
//                   "analog": ["pad:leftx"]}, "Jump": {"positive": ["key:Space"]}}
// so that a player can remap without touching code.
class InputBindings {
 public:
  struct Binding {
    std::vector<std::string> positive, negative, analog;
  };
  // Returns an error naming the file and path, or empty.
  std::string Load(const std::string& fullPath, const std::string& path);
  std::string FromJson(const nlohmann::json& doc, const std::string& path);

  // Device state: a control's value (buttons 0 or 1, sticks -1..1).
  using DeviceState = std::map<std::string, float>;
  InputFrame Resolve(const DeviceState& state) const;
  const std::map<std::string, Binding>& bindings() const { return bindings_; }

  float analogDeadZone = 0.2f;

 private:
  std::map<std::string, Binding> bindings_;
};
