/*
 * Reads and changes one player setting on behalf of an options row. Step and Press both end in
 * Change, which finds the setting through Number or, failing that, Switch, alters it in place in
 * the engine's PlayerSettings and writes the settings out. OnTick goes through ValueText, which
 * uses the same two lookups, so the row holds no copy of the value.
 */
#include "flow/OptionItem.h"

#include <algorithm>

#include "engine/core/Engine.h"

REGISTER_COMPONENT(OptionItem);

namespace {
struct Range {
  int low, high, step;
};

// A number setting's place in the player's settings, or none for an on/off one.
int* Number(PlayerSettings& s, OptionItem::Setting setting, Range& range) {
  switch (setting) {
    case OptionItem::Setting::MusicVolume:
      range = {0, 100, 10};
      return &s.musicVolume;
    case OptionItem::Setting::EffectsVolume:
      range = {0, 100, 10};
      return &s.effectsVolume;
    case OptionItem::Setting::TouchSize:
      range = {PlayerSettings::kMinTouchSize, PlayerSettings::kMaxTouchSize, 10};
      return &s.touchSize;
    case OptionItem::Setting::TouchOpacity:
      range = {PlayerSettings::kMinTouchOpacity, PlayerSettings::kMaxTouchOpacity, 20};
      return &s.touchOpacity;
    default:
      // Null sends the caller on to Switch; range is then left untouched.
      return nullptr;
  }
}

bool* Switch(PlayerSettings& s, OptionItem::Setting setting) {
  return setting == OptionItem::Setting::FullScreen     ? &s.fullScreen
         : setting == OptionItem::Setting::ReducedShake ? &s.reducedShake
                                                        : nullptr;
}
}  // namespace

void OptionItem::Describe(TypeBuilder<OptionItem>& t) {
  t.Field("setting", &OptionItem::setting);
  t.Field("title", &OptionItem::title);
  t.Field("label", &OptionItem::label);
  t.Operation("Step", &OptionItem::Step);
  t.Operation("Press", &OptionItem::Press);
}

void OptionItem::OnTick() {
  // Shown from the settings themselves: the full-screen key changes them too.
  if (label) label->text = title + ": " + ValueText();
}

// Zero counts as down. An on/off setting flips whichever way it is stepped.
void OptionItem::Step(int direction) { Change(direction > 0 ? 1 : -1, false); }

void OptionItem::Press() { Change(1, true); }

void OptionItem::Change(int direction, bool wrap) {
  Engine& engine = Engine::Get();
  PlayerSettings& settings = engine.playerSettings;
  Range range{};
  if (int* value = Number(settings, setting, range)) {
    // With a range of 0 to 100 in steps of 10, a Step up from 100 gives 110 and is clamped back to
    // 100, while a Press gives 110 and wraps to 0.
    const int next = *value + direction * range.step;
    *value = wrap && next > range.high ? range.low : std::clamp(next, range.low, range.high);
  } else if (bool* on = Switch(settings, setting)) {
    *on = !*on;
  }
  settings.Write(engine.store);
}

bool OptionItem::Applies() const { return setting != Setting::FullScreen || Engine::Get().canFullScreen(); }

std::string OptionItem::ValueText() const {
  PlayerSettings& settings = Engine::Get().playerSettings;
  Range range{};
  if (const int* value = Number(settings, setting, range)) return std::to_string(*value) + "%";
  // The result is dereferenced unchecked, so each Setting must be known to Number or to Switch; a
  // new one has to be added to one of them.
  const bool on = *Switch(settings, setting);
  if (setting == Setting::ReducedShake) return on ? "Gentle" : "Full";
  return on ? "On" : "Off";
}
