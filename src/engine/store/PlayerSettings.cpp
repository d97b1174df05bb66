/*
 * Copies the player's options between the struct and the store, one integer key per option, with
 * flags kept as 0 or 1. Reading clamps each number to its range; writing stores the fields as they
 * are.
 */
#include "engine/store/PlayerSettings.h"

#include <algorithm>

#include "engine/store/Store.h"

namespace {
constexpr const char* kMusicVolume = "MusicVolume";
constexpr const char* kEffectsVolume = "EffectsVolume";
constexpr const char* kFullScreen = "FullScreen";
constexpr const char* kTouchSize = "TouchSize";
constexpr const char* kTouchOpacity = "TouchOpacity";
constexpr const char* kReducedShake = "ReducedShake";

int Read(const Store& store, const char* key, int fallback, int low, int high) {
  return std::clamp(store.GetInt(key, fallback), low, high);
}
}  // namespace

void PlayerSettings::Read(const Store& store) {
  // Missing keys fall back to these initial values, not to what the object held before.
  const PlayerSettings defaults;
  // The leading :: is needed because the member Read hides the helper of the same name.
  musicVolume = ::Read(store, kMusicVolume, defaults.musicVolume, 0, 100);
  effectsVolume = ::Read(store, kEffectsVolume, defaults.effectsVolume, 0, 100);
  // A stored 7 is clamped to 1 and reads as on.
  fullScreen = ::Read(store, kFullScreen, defaults.fullScreen, 0, 1) == 1;
  touchSize = ::Read(store, kTouchSize, defaults.touchSize, kMinTouchSize, kMaxTouchSize);
  touchOpacity = ::Read(store, kTouchOpacity, defaults.touchOpacity, kMinTouchOpacity, kMaxTouchOpacity);
  reducedShake = ::Read(store, kReducedShake, defaults.reducedShake, 0, 1) == 1;
}

void PlayerSettings::Write(Store& store) const {
  store.SetInt(kMusicVolume, musicVolume);
  store.SetInt(kEffectsVolume, effectsVolume);
  store.SetInt(kFullScreen, fullScreen ? 1 : 0);
  store.SetInt(kTouchSize, touchSize);
  store.SetInt(kTouchOpacity, touchOpacity);
  store.SetInt(kReducedShake, reducedShake ? 1 : 0);
  store.Save();
}
