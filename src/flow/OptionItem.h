#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/ui/UIText.h"

// One row of the options screen: a player setting, shown as "<title>: <value>" on its
// label. The menu's left and right step it; a press (Enter, a tap) steps it forward and
// wraps around. Every change takes effect at once and is kept in the store.
class OptionItem : public Behaviour {
 public:
  enum class Setting { MusicVolume, EffectsVolume, FullScreen, TouchSize, TouchOpacity, ReducedShake };

  Setting setting = Setting::MusicVolume;
  std::string title;
  Ref<UIText> label;

  static void Describe(TypeBuilder<OptionItem>& t);

  void OnTick() override;
  // +1 or -1: one step up or down, held at the ends.
  void Step(int direction);
  // One step up, from the top back to the bottom.
  void Press();
  std::string ValueText() const;
  // Whether the row means anything where the game runs: full screen only where the game
  // can take the screen.
  bool Applies() const;

 private:
  void Change(int direction, bool wrap);
};

template <>
struct EnumNames<OptionItem::Setting> {
  static const std::vector<std::pair<std::string, OptionItem::Setting>>& Get() {
    static const std::vector<std::pair<std::string, OptionItem::Setting>> names = {
        {"MusicVolume", OptionItem::Setting::MusicVolume},
        {"EffectsVolume", OptionItem::Setting::EffectsVolume},
        {"FullScreen", OptionItem::Setting::FullScreen},
        {"TouchSize", OptionItem::Setting::TouchSize},
        {"TouchOpacity", OptionItem::Setting::TouchOpacity},
        {"ReducedShake", OptionItem::Setting::ReducedShake}};
    return names;
  }
};
