#pragma once
#include <string>
#include <vector>

#include "engine/input/InputBindings.h"

class Store;

// The player's own keys and gamepad buttons, kept in the store over the bindings
// file's: one text per slot and device that differs from the file ("KeyBinding.Jump",
// "PadBinding.Horizontal-"), its controls one per line. A slot the player never
// changed has no key, so a new default in the file still reaches them.
class PlayerBindings {
 public:
  // What the player rebinds as one: the slots it drives, all given the same controls
  // (punching is "Fire1" and "Mouse0"). The first slot's controls are the action's.
  using Action = std::vector<InputBindings::Slot>;

  // Applies the stored slots over the file's. A damaged or unknown one is skipped with
  // a log line, so that slot keeps its default.
  static void Read(const Store& store, InputBindings& bindings);
  // Stores every slot that differs from the file, forgets the others and saves.
  static void Write(const InputBindings& bindings, Store& store);
  // Back to the file's bindings, stored.
  static void Reset(InputBindings& bindings, Store& store);

  struct Change {
    int lostBy = -1;       // the action that held the control before, or -1
    bool swapped = false;  // it was left with none and took the rebound action's old ones
  };
  // Makes control the only one of its device for actions[action]. Another action that
  // held it loses it; left with none of that device, it takes the rebound action's old
  // ones, so no action is ever left out of reach. Not stored: Write does that.
  static Change Rebind(InputBindings& bindings, const std::vector<Action>& actions, size_t action,
                       const std::string& control);

  static std::string StoreKey(const InputBindings::Slot& slot, InputBindings::Device device);
  // Empty when the stored text is a usable list of that device's controls.
  static std::string Problem(const std::string& text, InputBindings::Device device);
};
