#pragma once

class Store;

// The player's own choices from the options screen, kept in the store under keys of
// their own beside the saved progress. The engine reads them at start; the audio, the
// window and the touch controls follow them every frame, so a change shows at once.
struct PlayerSettings {
  int musicVolume = 100;    // percent
  int effectsVolume = 100;  // percent: every sound that is not music
  bool fullScreen = true;   // the game asks for the whole screen unless the player says no
  int touchSize = 100;      // percent of the standard size of the touch controls
  int touchOpacity = 100;   // percent of their standard see-through look
  bool reducedShake = false;

  static constexpr int kMinTouchSize = 60, kMaxTouchSize = 120;
  static constexpr int kMinTouchOpacity = 20, kMaxTouchOpacity = 200;

  // Values out of range (an edited or damaged store) are brought into range.
  void Read(const Store& store);
  // Writes every setting and saves the store.
  void Write(Store& store) const;
  bool operator==(const PlayerSettings&) const = default;
};
